/*
 * Builds the user guide window and the About dialog. userGuideResource picks the guide among the
 * program's Qt resources, and UserGuideWindow shows that guide in a text browser that fills its
 * window. TfrmAbout fills its labels from versionText and from the club's folder and database, and
 * keeps the folder's path for its button.
 */
#include "HelpWindows.h"

#include "CommandLine.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "TdmZAVR.h"
#include "ui_TfrmAbout.h"

#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString userGuideResource(const QString& language)
{
    // The translated guide is used only when a language is given and its resource exists. "nl"
    // without user-guide_nl.html gets the English guide.
    const QString translated = QStringLiteral(":/corvel/guide/user-guide_%1.html").arg(language);
    if (!language.isEmpty() && QFile::exists(translated))
        return translated;
    return QStringLiteral(":/corvel/guide/user-guide.html");
}

UserGuideWindow::UserGuideWindow(const QString& language, QWidget* parent)
    : QWidget(parent, Qt::Window), txtGuide_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmUserGuide"));
    setWindowTitle(tr("Corvel Club Management - User Guide"));
    txtGuide_->setObjectName(QStringLiteral("txtGuide"));
    txtGuide_->setOpenExternalLinks(true);
    // The resource path ":/…" becomes the URL "qrc:/…" for the browser, and links to other sites
    // open in the desktop's browser.
    txtGuide_->setSource(QUrl(QStringLiteral("qrc") + userGuideResource(language)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtGuide_);
    resize(640, 720);
}

TfrmAbout::TfrmAbout(const TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmAbout>()), folderPath_(folder.path())
{
    ui_->setupUi(this);
    // The first line of versionText goes on one label, and the Qt and SQLite lines share the
    // other, joined by commas.
    const QStringList version = CommandLine::versionText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ui_->lblProgram->setText(version.value(0));
    ui_->lblVersions->setText(version.mid(1).join(QStringLiteral(", ")));
    ui_->lblDataFolder->setText(QDir::toNativeSeparators(QDir(folderPath_).absolutePath()));
    QString database = QDir::toNativeSeparators(dm.databasePath());
    if (dm.isReadOnly())
        database += QLatin1Char(' ') + tr("(read-only)");
    ui_->lblDatabase->setText(database);
    connect(ui_->btnOpenDataFolder, &QPushButton::clicked, this, &TfrmAbout::btnOpenDataFolderClick);
    connect(ui_->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::btnOpenDataFolderClick()
{
    Dialogs::openFolder(QDir(folderPath_).absolutePath());
}
