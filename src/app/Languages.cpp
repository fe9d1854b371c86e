/*
 * Maps the club's language index to a language code and installs the program's translation and
 * Qt's for it, after removing the ones installed by the previous call.
 */
#include "Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace Languages {

QString code(int languageIndex)
{
    return languageIndex == 1 ? QStringLiteral("nl") : QString();
}

void apply(int languageIndex)
{
    // The translators are static because the application keeps only pointers to them. Each call
    // first removes and frees the previous ones, so switching to English (index 0) leaves none
    // installed.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const std::unique_ptr<QTranslator>& translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    const QString language = code(languageIndex);
    if (language.isEmpty())
        return;
    auto own = std::make_unique<QTranslator>();
    // A translation that fails to load is dropped and never installed, while the other one can
    // still be.
    if (own->load(QStringLiteral(":/i18n/corvel-club_%1.qm").arg(language)))
        installed.push_back(std::move(own));
    // Qt's own texts (the buttons of message boxes, the file dialogs), from qt6-translations-l10n.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed.push_back(std::move(qt));
    for (const std::unique_ptr<QTranslator>& translator : installed)
        QCoreApplication::installTranslator(translator.get());
}

}  // namespace Languages
