/*
 * Drives the member form: it fills the fields for a new member or for a stored one, and on OK it
 * checks the fields and saves them through MemberLogic. The constructor binds each line edit to
 * its ZAVR_LoftData column in columns_, which btnOKClick checks with columnTextError. startNew and
 * startEdit set adding_. That flag decides whether OK asks before overwriting a member that
 * already has the typed loft number. The loft number can only be typed while adding. A successful
 * save emits saved with the loft number.
 */
#include "MemberFormView.h"

#include <QCoreApplication>

#include "CoordinateEntry.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "KeyFilter.h"
#include "MemberLogic.h"
#include "ui_MemberFormView.h"

MemberFormView::MemberFormView(TdmZAVR& dm, QWidget* parent)
    : QWidget(parent), dm_(dm), ui_(std::make_unique<Ui::MemberFormView>())
{
    ui_->setupUi(this);
    // The loft number and the association code are typed in capitals.
    typeInCapitals(ui_->edtSeriesNo);
    typeInCapitals(ui_->edtUnionCode);
    const QString table = QStringLiteral("ZAVR_LoftData");
    // Pairs an edit with its column of ZAVR_LoftData and the caption that messages about it use.
    const auto field = [&table](QLineEdit* edit, const char* column, const QString& caption) {
        return ColumnField{edit, table, QString::fromLatin1(column), caption};
    };
    const ColumnFields typed = {field(ui_->edtName, "LoftName", fieldCaption(ui_->lblName)),
                                field(ui_->edtStreet, "Street", fieldCaption(ui_->lblStreet)),
                                field(ui_->edtToneCity, "City", fieldCaption(ui_->lblToneCity)),
                                field(ui_->edtPostCode, "PostCode", fieldCaption(ui_->lblPostCode)),
                                field(ui_->edtPhone, "PhoneNo", fieldCaption(ui_->lblPhone)),
                                field(ui_->edtUnionCode, "AssociationCode", QCoreApplication::translate("Members", "Association"))};
    limitToColumns(typed);
    // The loft number keeps the form's limit of 12, beyond its column's 10: a longer number is
    // refused on "Save" by its caption.
    columns_ = typed;
    columns_.prepend(field(ui_->edtSeriesNo, "LoftNo", fieldCaption(ui_->lblSeriesNo)));
    // Focus given to the form goes to the name field.
    setFocusProxy(ui_->edtName);
    connectGuarded(ui_->btnOK, &QPushButton::clicked, this, &MemberFormView::btnOKClick);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &MemberFormView::btnCancelClicked);
}

MemberFormView::~MemberFormView() = default;

void MemberFormView::startNew(const QString& associationCode)
{
    // Every typed field, including both coordinates, is emptied. The association code is then
    // preset from the argument, so a new member starts in the caller's association.
    for (QLineEdit* e : {ui_->edtName, ui_->edtPhone, ui_->edtPostCode, ui_->edtStreet, ui_->edtToneCity, ui_->edtSeriesNo,
                         ui_->medtLoftLon, ui_->medtLoftLat})
        e->clear();
    ui_->mmoNote->clear();
    setStoredText(ui_->edtUnionCode, associationCode);
    // The loft number is the key of the row: it can be typed only when adding. startEdit disables
    // it, so an edit can only update the member it loaded.
    ui_->edtSeriesNo->setEnabled(true);
    adding_ = true;
}

bool MemberFormView::startEdit(const QString& loftNo)
{
    // When no member has that loft number, this returns false before any field is touched, so the
    // form keeps what it showed before.
    const std::optional<MemberInput> stored = loadMember(dm_, loftNo);
    if (!stored)
        return false;
    // A stored text is shown whole, even where it is longer than the field takes as typed.
    setStoredText(ui_->edtName, stored->loftName);
    setStoredText(ui_->edtPhone, stored->phoneNo);
    setStoredText(ui_->edtPostCode, stored->postCode);
    setStoredText(ui_->edtStreet, stored->street);
    setStoredText(ui_->edtToneCity, stored->city);
    setStoredText(ui_->edtSeriesNo, stored->loftNo);
    setStoredText(ui_->edtUnionCode, stored->associationCode);
    ui_->mmoNote->setPlainText(stored->notes);
    // setText resets the modified flag, so coordinatesAccepted skips both loaded coordinates
    // unless the user edits them.
    ui_->medtLoftLon->setText(stored->loftLon);
    ui_->medtLoftLat->setText(stored->loftLat);
    ui_->edtSeriesNo->setEnabled(false);
    adding_ = false;
    return true;
}

void MemberFormView::btnOKClick()
{
    MemberInput in;
    in.associationCode = ui_->edtUnionCode->text();
    in.loftNo = ui_->edtSeriesNo->text();
    in.loftName = ui_->edtName->text();
    in.street = ui_->edtStreet->text();
    in.city = ui_->edtToneCity->text();
    in.postCode = ui_->edtPostCode->text();
    in.phoneNo = ui_->edtPhone->text();
    // A masked coordinate keeps its literals, so a field never typed in stores them with blanks.
    in.loftLon = ui_->medtLoftLon->displayText();
    in.loftLat = ui_->medtLoftLat->displayText();
    in.notes = ui_->mmoNote->toPlainText();
    // The checks run in order: empty loft number or name, then column lengths and the notes text,
    // then the edited coordinates, then the replace question. Each failure shows one message and
    // saves nothing.
    if (const QString error = memberInputError(in); !error.isEmpty()) {
        Dialogs::information(this, error);
        return;
    }
    if (QString error = columnTextError(columns_); !error.isEmpty()
        || !(error = typedTextError(ui_->grpNotes->title(), in.notes, true)).isEmpty()) {
        Dialogs::information(this, error);
        return;
    }
    if (!coordinatesAccepted())
        return;
    // A new member under a loft number that is taken would replace that member's details.
    if (adding_) {
        // Reached only when adding. A loft number whose member has a null name still yields a
        // value (an empty name), so the question is still asked.
        if (const std::optional<QString> owner = existingMemberName(dm_, in.loftNo);
            owner && Dialogs::question(this, replaceMemberQuestion(in.loftNo, *owner)) != QMessageBox::Yes)
            return;
    }
    // The current time becomes the member's UpdateTime. saveMember repeats the empty-field check,
    // which already passed above.
    saveMember(dm_, in, QDateTime::currentDateTime());
    // Emitted only after saveMember returns, so a database error thrown by the save leaves saved
    // unemitted.
    emit saved(in.loftNo);
}

bool MemberFormView::coordinatesAccepted()
{
    // Pairs each coordinate edit with its axis and with the label whose caption names it in an
    // error.
    const struct {
        QLineEdit* edit;
        CoordinateAxis axis;
        QLabel* label;
    } fields[] = {{ui_->medtLoftLon, CoordinateAxis::Longitude, ui_->lblLoftLon},
                  {ui_->medtLoftLat, CoordinateAxis::Latitude, ui_->lblLoftLat}};
    for (const auto& f : fields) {
        if (!f.edit->isModified())
            continue;  // as stored: loaded and saved untouched
        // The display text includes the mask's literals, which is what coordinateEntryError is
        // given to judge.
        const QString error = coordinateEntryError(f.edit->displayText(), f.axis, fieldCaption(f.label));
        if (!error.isEmpty()) {
            Dialogs::information(this, error);
            // Focus moves to the refused field and the loop stops at the first error, so a bad
            // longitude is reported before the latitude is looked at.
            f.edit->setFocus();
            return false;
        }
    }
    return true;
}
