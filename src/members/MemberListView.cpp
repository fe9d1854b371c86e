/*
 * Shows the member list in a read-only grid backed by a RowSetModel, with a count label and a name
 * combo box to jump to a member. refresh reruns memberListQuery, updates the count and restores
 * the selection by loft number. DeleteMember works on the selected row, and the report button
 * works on the whole model. The selection helpers read the grid's current row from the model by
 * field name, so they give an empty text when no row is current.
 */
#include "MemberListView.h"

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "ListColumns.h"
#include "ListReports.h"
#include "MemberLogic.h"
#include "ReadOnlyGrid.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"
#include "ui_MemberListView.h"

#include <QLineEdit>

MemberListView::MemberListView(TdmZAVR& dm, QString* sortText, QWidget* parent)
    : QWidget(parent), dm_(dm), ui_(std::make_unique<Ui::MemberListView>()), adoqDBGridLoft_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqDBGridLoft_->setObjectName(QStringLiteral("adoqDBGridLoft"));
    adoqDBGridLoft_->setColumns(ListColumns::memberList());
    setUpReadOnlyGrid(ui_->dbgrdMem, adoqDBGridLoft_);
    showColumns(ui_->dbgrdMem, ListColumns::memberList());
    enableTitleSort(ui_->dbgrdMem, adoqDBGridLoft_, sortText);
    setFocusProxy(ui_->combLoftName);

    connect(ui_->btnMemNew, &QPushButton::clicked, this, &MemberListView::btnMemNewClicked);
    connect(ui_->dbgrdMem, &QTableView::doubleClicked, this, &MemberListView::dbgrdMemDblClicked);
    connectGuarded(ui_->butPrtMemList, &QPushButton::clicked, this, &MemberListView::butPrtMemListClick);
    connectGuarded(ui_->combLoftName, &QComboBox::activated, this, &MemberListView::combLoftNameClick);
    // Picking a name from the list and pressing Enter in the combo box's edit run the same lookup.
    connectGuarded(ui_->combLoftName->lineEdit(), &QLineEdit::returnPressed, this, &MemberListView::combLoftNameClick);
}

MemberListView::~MemberListView() = default;

QTableView* MemberListView::dbgrdMem() const
{
    return ui_->dbgrdMem;
}

QString MemberListView::selected(const QString& field) const
{
    const int row = ui_->dbgrdMem->currentIndex().row();
    // A row of -1 means no current row. The empty text given then is what DeleteMember takes as
    // nothing selected.
    return row < 0 ? QString() : adoqDBGridLoft_->value(row, field).toString();
}

QString MemberListView::selectedLoftNo() const
{
    return selected(QStringLiteral("LoftNo"));
}

QString MemberListView::selectedLoftName() const
{
    return selected(QStringLiteral("LoftName"));
}

void MemberListView::refresh(const QString& selectLoftNo)
{
    // An empty argument keeps the current selection. The loft number is read before the model is
    // cleared, because clearing loses the current row.
    const QString keep = selectLoftNo.isEmpty() ? selectedLoftNo() : selectLoftNo;
    adoqDBGridLoft_->applySort(QString());  // a re-run query comes in the statement's own order
    adoqDBGridLoft_->clear();
    // The count drops to zero first, so if the query throws, the label does not go on showing the
    // old count.
    ui_->lblMemCnt->setText(countText(0));
    QSqlQuery query = memberListQuery(dm_);
    adoqDBGridLoft_->setQueryResult(query);
    ui_->lblMemCnt->setText(countText(adoqDBGridLoft_->rowCount()));
    int row = adoqDBGridLoft_->findRow(QStringLiteral("LoftNo"), keep);
    // When the kept loft number is gone, for example after a delete, the first row is selected; an
    // empty list leaves the row at -1.
    if (row < 0 && adoqDBGridLoft_->rowCount() > 0)
        row = 0;
    selectRow(ui_->dbgrdMem, row, adoqDBGridLoft_->fieldIndex(QStringLiteral("LoftNo")));
    ui_->dbgrdMem->resizeColumnsToContents();
}

void MemberListView::fillMemberNames()
{
    ui_->combLoftName->clear();
    ui_->combLoftName->addItems(memberNames(dm_));
    // Index -1 leaves the combo box with no name chosen after filling.
    ui_->combLoftName->setCurrentIndex(-1);
}

void MemberListView::combLoftNameClick()
{
    // A name that is not in the grid gives a row of -1, which is passed on to selectRow as it is.
    const int row = adoqDBGridLoft_->findRow(QStringLiteral("LoftName"), ui_->combLoftName->currentText());
    selectRow(ui_->dbgrdMem, row, adoqDBGridLoft_->fieldIndex(QStringLiteral("LoftNo")));
}

void MemberListView::DeleteMember()
{
    const QString loftNo = selectedLoftNo();
    if (loftNo.isEmpty())
        return;
    const int pigeons = memberPigeonCount(dm_, loftNo);
    // No question is asked when the member has no pigeons.
    bool remove = pigeons == 0;
    if (!remove)
        remove = Dialogs::question(this, tr("This Loft has %1 pigeon records, Do you want delete all data ?")
                                             .arg(pigeons))
                 == QMessageBox::Yes;
    if (remove)
        deleteMember(dm_, loftNo);
    // Refreshes even when the user answered No. The selection then stays on the same loft number,
    // or moves to the first row when that member was deleted.
    refresh(QString());
}

void MemberListView::butPrtMemListClick()
{
    // Prints the rows the grid's model holds at this moment.
    produceReport(this, ListReports::memberList(dm_.clubSettings(), *adoqDBGridLoft_));
}
