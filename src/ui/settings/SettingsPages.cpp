/*
 * Turns stored settings and model state into the texts, indexes and card contents that the widgets
 * show, and turns pill indexes back into stored values. The functions keep no state of their own,
 * so a page calls them again after a change to get current results. Option lists and their index
 * mappings are paired by position: reordering one means reordering the other.
 */
#include "ui/settings/SettingsPages.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/theme/Theme.h"

#include <algorithm>

using namespace Qt::StringLiterals;

#ifndef TESSARO_FIRM_HOST
// Used when the build does not define the host; a definition must be a quoted literal, as
// QStringLiteral takes it below.
#define TESSARO_FIRM_HOST "example.com"
#endif
#ifndef TESSARO_MAKER_HOST
#define TESSARO_MAKER_HOST "example.org"
#endif

namespace SettingsPages {

namespace {

// Gives the position of the first match, or the given fallback index when the value is not among
// the choices.
template <std::size_t N>
int indexIn(const std::array<int, N> &choices, int value, int otherwise)
{
    const auto found = std::find(choices.begin(), choices.end(), value);
    return found == choices.end() ? otherwise : int(found - choices.begin());
}

// Clamps the index into the array: with four choices, -1 gives the first and 9 the last. The array
// must not be empty.
template <std::size_t N>
int choiceAt(const std::array<int, N> &choices, int index)
{
    return choices[std::size_t(std::clamp(index, 0, int(N) - 1))];
}

} // namespace

QStringList navKeys()
{
    // The position in this list is the page number in Page, so both must keep the same order.
    return {u"set.nav_shops"_s, u"set.nav_notifications"_s, u"set.nav_general"_s, u"set.nav_about"_s};
}

Page pageFor(int selection)
{
    // Both 3 and -1 fall through to the about page.
    if (selection >= shopsPage && selection <= generalPage)
        return Page(selection);
    return aboutPage;
}

int topPadding(int selection)
{
    return selection == notificationsPage ? 28 : 32;
}

QList<ToggleField> notificationToggles()
{
    // The member pointers let one loop build every row, reading and writing the right field
    // without a case for each setting.
    return {
        {u"set.sound"_s, u"set.sound_desc"_s, &AppSettings::notifySound},
        {u"set.n_requests"_s, u"set.n_requests_desc"_s, &AppSettings::notifyNewRequests},
        {u"set.n_mine"_s, u"set.n_mine_desc"_s, &AppSettings::notifyCustomerMessages},
        {u"set.n_all"_s, u"set.n_all_desc"_s, &AppSettings::notifyAllCustomerMessages},
        {u"set.n_text"_s, u"set.n_text_desc"_s, &AppSettings::notifyShowPreview},
    };
}

QList<ToggleField> generalToggles()
{
    return {
        {u"set.open_start"_s, u"set.open_start_desc"_s, &AppSettings::openWindowOnStart},
        {u"set.close_tray"_s, u"set.close_tray_desc"_s, &AppSettings::closeToTray},
    };
}

QStringList styleOptions()
{
    // The index of a style is what gets stored, so changing this order would change the meaning of
    // saved settings.
    return {Loc::t(u"set.style_bubble"_s), Loc::t(u"set.style_windows"_s), Loc::t(u"set.style_both"_s)};
}

int styleIndex(const AppSettings &settings)
{
    return settings.notifyStyle;
}

QStringList durationOptions()
{
    // Must stay in the order of AppSettings::bubbleChoices, which translates the index to seconds.
    return {u"5 s"_s, u"10 s"_s, u"30 s"_s, Loc::t(u"set.duration_until"_s)};
}

int durationIndex(int bubbleSeconds)
{
    // A stored 7, not being a choice, gives index 1 and so shows "10 s"; the stored value itself
    // is left as it is.
    return indexIn(AppSettings::bubbleChoices, bubbleSeconds, 1);
}

int durationSeconds(int index)
{
    return choiceAt(AppSettings::bubbleChoices, index);
}

QStringList appearanceOptions()
{
    return {Loc::t(u"set.appearance_night"_s), Loc::t(u"set.appearance_day"_s)};
}

int appearanceIndex(const QString &appearance)
{
    // The comparison is case-sensitive: "Day" gives 0, night.
    return appearance == "day"_L1 ? 1 : 0;
}

QString appearanceValue(int index)
{
    return index == 1 ? u"day"_s : u"night"_s;
}

QStringList sendOptions()
{
    return {u"Enter"_s, u"Ctrl+Enter"_s};
}

int sendIndex(bool enterSends)
{
    return enterSends ? 0 : 1;
}

bool enterSendsFor(int index)
{
    return index == 0;
}

QStringList pollOptions()
{
    return {u"15 s"_s, u"30 s"_s, u"1 min"_s, u"2 min"_s};
}

int pollIndex(int backgroundPollSeconds)
{
    // The fallback here is the first choice: a stored 45 shows "15 s".
    return indexIn(AppSettings::backgroundPollChoices, backgroundPollSeconds, 0);
}

int pollSeconds(int index)
{
    return choiceAt(AppSettings::backgroundPollChoices, index);
}

QString languageName(const QString &code)
{
    for (const Loc::Language &language : Loc::languages()) {
        if (language.code == code)
            return language.nativeName;
    }
    // An unknown code is shown as it is, so the label still has text.
    return code;
}

QString systemEntryText(const QString &system)
{
    return Loc::t(u"set.language_system"_s, languageName(system));
}

QString languageLabel(const QString &language, const QString &system)
{
    return language.isEmpty() ? systemEntryText(system) : languageName(language);
}

QList<LanguageEntry> languageEntries(const QString &language, const QString &system)
{
    QList<LanguageEntry> entries{{QString(), systemEntryText(system), language.isEmpty()}};
    // The test for an empty language leaves the check mark to the system entry alone when no
    // language is chosen.
    for (const Loc::Language &each : Loc::languages())
        entries.append({each.code, each.nativeName, !language.isEmpty() && each.code == language});
    return entries;
}

RGB capsuleFill()
{
    // Computed from the theme at each call, so a repaint after an appearance change gets the new
    // color.
    return Theme::canvas().blend(Theme::blendTarget(), 0.06);
}

RGB capsuleEdge()
{
    return Theme::canvas().blend(Theme::blendTarget(), 0.12);
}

QList<ShopCardContent> shopCards(const AppModel &model)
{
    const ShopSession *active = model.activeSession();
    QList<ShopCardContent> cards;
    for (const PairedShop &shop : model.shops()) {
        ShopCardContent card;
        card.shop = shop;
        // With no active session no card is marked; otherwise shops are matched by device id,
        // since each card holds its own copy of the shop.
        card.active = active && active->shop().deviceId == shop.deviceId;
        card.busy = model.isDisconnecting(shop.deviceId);
        card.productLine = shopProductDisplayName(shop.product) + u"  \u00B7  "_s + shop.me;
        card.computerLine = Loc::t(u"set.shop_this_pc"_s, shop.label);
        cards.append(card);
    }
    return cards;
}

RGB activeEdge()
{
    return Theme::selectedFill().blend(Theme::rgbAccent1, 0.45);
}

QString disconnectMessage(const PairedShop &shop)
{
    return Loc::t(u"set.disconnect_body"_s, shop.host);
}

QString firmHost()
{
    return QStringLiteral(TESSARO_FIRM_HOST);
}

QString makerHost()
{
    return QStringLiteral(TESSARO_MAKER_HOST);
}

} // namespace SettingsPages
