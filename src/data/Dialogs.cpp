/*
 * Puts message boxes, file dialogs, folder opening and self-closing notices behind free functions
 * that share one process-wide State. Tests use that State to queue answers and file names, to
 * switch off interaction and to read back every message shown and every folder opened. Each
 * message is translated and recorded before any box appears. A queued answer takes precedence over
 * the non-interactive default, and that default over a real box. The file pickers note the last
 * filter and directory, then return a queued name, an empty name when non-interactive, or the
 * user's pick. WorkProgress adapts a progress dialog to a progress callback.
 */
#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QTimer>
#include <deque>

namespace Dialogs {
namespace {

// answers and fileNames are queues consumed front first; messages and openedFolders collect until
// taken.
struct State {
    bool nonInteractive = false;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> fileNames;
    QStringList openedFolders;
    QList<ShownMessage> messages;
    QString lastFilter;
    QString lastDir;
};

State& state()
{
    // Created on first call and shared by every function in this file.
    static State s;
    return s;
}

QString title()
{
    return QStringLiteral("Corvel Club Management");
}

void record(Kind kind, const QString& text)
{
    state().messages.append({kind, text});
}

// A fixed message in the program's language: the messages marked in the "Messages" context (with
// QT_TRANSLATE_NOOP where they are written) are translated as they are shown; any other text is
// shown as it comes.
QString inLanguage(const QString& text)
{
    // The UTF-8 text itself is the lookup key; text with no translation comes back unchanged.
    return QCoreApplication::translate("Messages", text.toUtf8().constData());
}

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, Kind kind, const QString& message,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                 const ChoiceButtons& captions = {})
{
    const QString text = inLanguage(message);
    // Recorded before any answer is given, so queued and non-interactive messages also appear in
    // takeMessages().
    record(kind, text);
    State& s = state();
    // Any message of any kind uses up one queued answer, information and warnings included.
    if (!s.answers.empty()) {
        const QMessageBox::StandardButton answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }
    if (s.nonInteractive)
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    QMessageBox box(icon, title(), text, buttons, parent);
    // A caption is applied only to a button the box actually has.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(caption);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // For standard buttons, exec() returns the StandardButton that was clicked.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString presetFileName(bool& taken)
{
    State& s = state();
    taken = false;
    // When `taken` is set, the caller returns the result without opening a dialog. An empty name
    // in non-interactive mode stands for a cancelled pick.
    if (!s.fileNames.empty()) {
        taken = true;
        QString name = s.fileNames.front();
        s.fileNames.pop_front();
        return name;
    }
    if (s.nonInteractive) {
        taken = true;
        return {};
    }
    return {};
}

}  // namespace

void information(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Information, Kind::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void warning(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Warning, Kind::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void error(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Critical, Kind::Error, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton question(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Question, Kind::Question, text, buttons, defaultButton);
}

QMessageBox::StandardButton choice(QWidget* parent, const QString& text, const ChoiceButtons& buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox::StandardButtons standard;
    for (const auto& entry : buttons)
        standard |= entry.first;
    return show(parent, QMessageBox::Question, Kind::Question, text, standard, defaultButton, buttons);
}

QString toQtFilter(const QString& filter)
{
    // Turns "Text|*.a;*.b|Other|*.c" into "Text (*.a *.b);;Other (*.c)". A description that
    // already has a parenthesis is kept as it is, and a trailing piece with no partner is dropped.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        out << (description.contains(QLatin1Char('(')) ? description
                                                       : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir)
{
    // Recorded before the preset is taken, so tests can check the filter and directory even when
    // no dialog is shown.
    state().lastFilter = toQtFilter(filter);
    state().lastDir = dir;
    bool taken = false;
    const QString preset = presetFileName(taken);
    if (taken)
        return preset;
    return QFileDialog::getOpenFileName(parent, caption, dir, toQtFilter(filter));
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    state().lastDir = dir;
    bool taken = false;
    const QString preset = presetFileName(taken);
    if (taken)
        return preset;
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void openFolder(const QString& path)
{
    if (state().nonInteractive) {
        state().openedFolders << path;
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir)
{
    state().lastFilter = toQtFilter(filter);
    state().lastDir = dir;
    bool taken = false;
    const QString preset = presetFileName(taken);
    if (taken)
        return preset;
    return QFileDialog::getSaveFileName(parent, caption, dir, toQtFilter(filter));
}

std::unique_ptr<QMessageBox> createSelfClosingNotice(QWidget* parent, const QString& text, int msecs)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, title(), inLanguage(text), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("backupNotice"));
    auto* timer = new QTimer(box.get());
    timer->setObjectName(QStringLiteral("noticeTimer"));
    timer->setInterval(msecs);
    QMessageBox* target = box.get();
    // The timer is stopped before the box closes, so it fires at most once.
    QObject::connect(timer, &QTimer::timeout, target, [target, timer] {
        timer->stop();
        target->done(QMessageBox::Ok);
    });
    // Closing the box by hand stops the timer as well.
    QObject::connect(target, &QDialog::finished, timer, &QTimer::stop);
    timer->start();
    return box;
}

void showSelfClosingNotice(QWidget* parent, const QString& text, int msecs)
{
    // Unlike show(), the notice is recorded as passed in, before translation.
    record(Kind::Notice, text);
    if (state().nonInteractive)
        return;
    std::unique_ptr<QMessageBox> box = createSelfClosingNotice(parent, text, msecs);
    box->exec();
}

void setNonInteractive(bool on) { state().nonInteractive = on; }
bool nonInteractive() { return state().nonInteractive; }
void setNextAnswer(QMessageBox::StandardButton answer) { state().answers.push_back(answer); }
void setNextFileName(const QString& fileName) { state().fileNames.push_back(fileName); }

QList<ShownMessage> takeMessages()
{
    QList<ShownMessage> out;
    // Swapping empties the stored list, so each message is returned only once.
    out.swap(state().messages);
    return out;
}

QStringList takeOpenedFolders()
{
    QStringList out;
    out.swap(state().openedFolders);
    return out;
}

QString lastFileFilter() { return state().lastFilter; }
QString lastFileDir() { return state().lastDir; }

void resetTestHooks()
{
    // The non-interactive switch is left as it is.
    State& s = state();
    s.answers.clear();
    s.fileNames.clear();
    s.messages.clear();
    s.openedFolders.clear();
    s.lastFilter.clear();
    s.lastDir.clear();
}

WorkProgress::WorkProgress(QWidget* parent, const QString& label, const QString& objectName)
    : dialog_(label, QStringLiteral("Cancel"), 0, 0, parent)
{
    dialog_.setObjectName(objectName);
    // The 0..0 range shows a busy indicator until the first report sets a total. A minimum
    // duration of 500 ms keeps the dialog hidden for short work.
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(500);
}

std::function<bool(int, int)> WorkProgress::report()
{
    // Captures `this`, so the callback must not be called after the WorkProgress is destroyed. It
    // returns false once the user has cancelled; for example, (3, 10) shows 3 of 10.
    return [this](int done, int total) {
        dialog_.setMaximum(total);
        dialog_.setValue(done);
        return !dialog_.wasCanceled();
    };
}

}  // namespace Dialogs
