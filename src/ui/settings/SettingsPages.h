#pragma once

#include "api/PairedShop.h"
#include "model/AppSettings.h"
#include "ui/kit/theme/RGB.h"

#include <QList>
#include <QString>
#include <QStringList>

class AppModel;

// What the settings pages show, without widgets: the sidebar, the rows of
// the notifications and general pages with the mappings between their pills
// and the stored values, the language menu's entries and the shop cards.
// Texts are looked up in the current language at each call.
namespace SettingsPages {

enum Page { shopsPage = 0, notificationsPage = 1, generalPage = 2, aboutPage = 3 };

// The sidebar's text keys, in page order.
QStringList navKeys();
// The page shown for a selection: 0 to 2 as they are, any other value the about page.
Page pageFor(int selection);
// The page's top padding: 28 on the notifications page, 32 on the others.
int topPadding(int selection);

// One switch row: its texts and the Boolean setting it reads and writes.
struct ToggleField {
    QString titleKey;
    QString descKey;
    bool AppSettings::*field = nullptr;
};
// Rows 3 to 7 of the notifications page, in order.
QList<ToggleField> notificationToggles();
// Rows 6 and 7 of the general page (start at login, row 5, has its own write).
QList<ToggleField> generalToggles();

// Notifications page, row 1: the index is notifyStyle itself.
QStringList styleOptions();
int styleIndex(const AppSettings &settings);
// Row 2: 5, 10, 30 s and "until closed" (0); an unknown value shows 10 s.
QStringList durationOptions();
int durationIndex(int bubbleSeconds);
int durationSeconds(int index); // index 0 to 3

// General page, row 2: 0 night, 1 day ("day" exactly; anything else is night).
QStringList appearanceOptions();
int appearanceIndex(const QString &appearance);
QString appearanceValue(int index);
// Row 3: 0 Enter sends, 1 Ctrl+Enter sends.
QStringList sendOptions();
int sendIndex(bool enterSends);
bool enterSendsFor(int index);
// Row 4: 15 s, 30 s, 1 min, 2 min; an unknown value shows 15 s.
QStringList pollOptions();
int pollIndex(int backgroundPollSeconds);
int pollSeconds(int index); // index 0 to 3

// The language menu. `system` is the language the system resolves to.
struct LanguageEntry {
    QString code; // empty for the system entry
    QString text;
    bool checked = false;
};
// The native name of a language code; the code itself when it is none of the eleven.
QString languageName(const QString &code);
// "set.language_system" with the system language's native name.
QString systemEntryText(const QString &system);
// What the picker shows: the system entry's text for "", else the native name.
QString languageLabel(const QString &language, const QString &system);
// The system entry, then the eleven languages in menu order (a separator
// goes after the first); at most one is checked, by exact code.
QList<LanguageEntry> languageEntries(const QString &language, const QString &system);
// The picker's capsule: canvas mixed 6 % (fill) and 12 % (edge) toward black by day, white by night.
RGB capsuleFill();
RGB capsuleEdge();

// One card of the shops page.
struct ShopCardContent {
    PairedShop shop;
    bool active = false; // the shop the main window shows
    bool busy = false;   // its disconnect runs
    QString productLine; // edition name, "  ·  ", the user's staff identity
    QString computerLine; // "set.shop_this_pc" with the label

    bool operator==(const ShopCardContent &) const = default;
};
// The cards in file order; `active` by the model's active session.
QList<ShopCardContent> shopCards(const AppModel &model);
// The active card's edge: 45 % accent1 into the selected fill.
RGB activeEdge();
// The disconnect question's message for a shop.
QString disconnectMessage(const PairedShop &shop);

// The about page's links, bare host names (build configuration values).
QString firmHost();
QString makerHost();

} // namespace SettingsPages
