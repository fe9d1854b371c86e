#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <memory>

class QTextBrowser;
class TdmZAVR;
class DataFolder;

namespace Ui {
class TfrmAbout;
}

// The user guide shipped with the program (a Qt resource), in the club's language when there is
// one for it.
QString userGuideResource(const QString& language);

// The user guide in a window of its own, beside the main window.
class UserGuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit UserGuideWindow(const QString& language, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return txtGuide_; }

private:
    QTextBrowser* txtGuide_;
};

// About: the version, the licence, and the data folder and database in use, with a button that
// opens the folder in the desktop's file manager.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const TdmZAVR& dm, const DataFolder& folder, QWidget* parent = nullptr);
    ~TfrmAbout() override;

    void btnOpenDataFolderClick();

private:
    std::unique_ptr<Ui::TfrmAbout> ui_;
    QString folderPath_;
};
