/*
 * Builds a fixed set of shop support data (chats, an inbox, a history list and a customer card)
 * and turns such structs into JSON replies. A caller takes one moment, usually from now(), and
 * hands it to the builders, which date their entries by counting seconds back from it through
 * stamp(). Texts come from constant tables that are walked by index, with no random numbers and no
 * reading of the clock, so entries keep their content and order from run to run. The JSON
 * functions take the filled structs, whether built here or elsewhere, and write replies with ok
 * set to true. Nothing is kept between calls.
 */
#include "screens/ScreenFixtures.h"

#include "ui/kit/TimeText.h"

#include <QJsonArray>
#include <QStringList>

namespace ScreenFixtures {

namespace {

// One scripted message. The pointers refer to string literals, which live as long as the program,
// so the table owns nothing and entries can be read at any time.
struct Line {
    // Converted with fromLatin1, so keep it plain ASCII.
    const char *role;
    // Empty for lines that carry no person's name; text() then yields an empty string.
    const char *author;
    // UTF-8 with Markdown marks and line breaks left in; it is copied into messages unchanged.
    const char *text;
};

// One conversation's worth of lines; conversation() repeats and varies them.
const Line script[] = {
    {"user", "", "Dzień dobry! Zamówiłam w zeszłym tygodniu **dwie lampy** (zamówienie #48213), a dotarła tylko jedna."},
    {"assistant", "", "Dzień dobry! Sprawdzam zamówienie **#48213**. Widzę dwie pozycje:\n\n1. Lampa *Aurora* — wysłana 12.03\n2. Lampa *Aurora* — wysłana 14.03\n\nDruga paczka może być jeszcze w drodze."},
    {"user", "", "Paczka z numerem śledzenia nie ruszyła się od czterech dni."},
    {"assistant", "", "Rozumiem. Przekazuję rozmowę do zespołu, który może sprawdzić to u przewoźnika."},
    {"human", "Marta Kowalska", "Dzień dobry, tu Marta z obsługi sklepu. Sprawdziłam status u przewoźnika:\n\n> Przesyłka zatrzymana w sortowni — brak etykiety zwrotnej.\n\nWyślę Pani nową paczkę jeszcze dziś."},
    {"user", "", "Super, dziękuję! A czy mogę zmienić kolor na *grafitowy*?"},
    {"human", "Marta Kowalska", "Oczywiście. Zmieniłam pozycję:\n\n- kolor: ~~biały~~ **grafitowy**\n- wysyłka: kurier, 1–2 dni\n- koszt: `0,00 zł`\n\nSzczegóły: [status zamówienia](https://sklep.example.pl/zamowienia/48213)"},
    {"user", "", "Guten Tag, ich schreibe für meine Mutter — sie wohnt in Görlitz. Können Sie auch nach Deutschland liefern?"},
    {"assistant", "", "Ja, wir liefern nach Deutschland. Die Versandkosten betragen **9,90 €**, die Lieferzeit 3–5 Werktage. Mehr dazu unter https://sklep.example.pl/versand"},
    {"human", "Jonas Müller", "Hallo! Ich übernehme kurz. Für Bestellungen über 150 € ist der Versand nach Deutschland kostenlos. Größe, Farbe und Anschrift können Sie hier prüfen:\n\n```\nBestellung  48213\nArtikel     Lampe Aurora, graphit\nAdresse     Straßburger Straße 7, 02826 Görlitz\n```"},
    {"user", "", "Danke schön! Und noch eine Frage: gibt es die Lampe auch mit warmweißem Licht (2700 K)?"},
    {"human", "Jonas Müller", "Ja — alle *Aurora*-Modelle haben eine dimmbare LED mit 2700 K bis 4000 K. Schreiben Sie an zamowienia@sklep.example.pl, falls Sie eine Rechnung brauchen."},
    {"user", "", "ok"},
    {"assistant", "", "Czy mogę pomóc w czymś jeszcze?"},
    {"user", "", "Nie, to wszystko. Miłego dnia!"},
    {"human", "Marta Kowalska", "Nawzajem! Nowa paczka wyjedzie dziś przed 16:00."},
};

// Texts that conversation() puts in place of a script line's own text. The role and author still
// come from the script line, so a question here can appear under an assistant or a staff member.
const char *extra[] = {
    "Ile kosztuje wymiana żarówki w lampie?",
    "Czy paczkomat przy ul. Świętokrzyskiej 12 jest w porządku?",
    "Proszę o fakturę na firmę: **Żółty Żuraw sp. z o.o.**, NIP 525-000-00-00.",
    "Wie lange dauert die Rücksendung? Ich möchte eine Lampe zurückschicken, weil der Schirm einen Kratzer hat.",
    "### Podsumowanie\n\n- zwrot: 14 dni\n- wymiana: bezpłatna\n- kontakt: [formularz](https://sklep.example.pl/kontakt)",
};

// Literals with Polish and German letters must pass through here: fromLatin1 would turn each byte
// of a multi-byte letter into a character of its own.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// A constant moment instead of the system clock, so that dates and ages worked out from it stay
// the same on each run. It is set in the zone from TimeText, the same helper that formats the
// stamps.
QDateTime now()
{
    return QDateTime(QDate(2026, 3, 18), QTime(15, 42, 0), TimeText::zone());
}

// A positive secondsAgo lies in the past. The text has whole seconds and names no zone, so whoever
// parses it has to know which one is meant.
QString stamp(const QDateTime &now, qint64 secondsAgo)
{
    return TimeText::format(now.addSecs(-secondsAgo), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Messages run from oldest to newest, with ids and dates rising together: 5100 to 5199.
QList<ChatMessage> conversation(const QDateTime &now)
{
    QList<ChatMessage> messages;
    const int total = 100;
    qint64 id = 5100;
    // Yesterday's first part, today's second; runs of a few messages a
    // minute or two apart, with longer pauses between them.
    qint64 ago = 26 * 3600;
    // With now at 15:42:00 the first message falls at 13:42:00 the day before and the last, 4220
    // seconds back, at 14:31:40. If total or the pauses grow, check that ago stays positive, or
    // the last messages land in the future.
    for (int i = 0; i < total; ++i) {
        const Line &line = script[i % std::size(script)];
        ChatMessage m;
        m.id = id++;
        m.role = QString::fromLatin1(line.role);
        m.author = text(line.author);
        // Every seventh message takes its text from extra: i = 6 gives entry 0, i = 13 entry 1,
        // and i = 41 wraps back to entry 0. As 7 and 16 share no factor, the swaps hit different
        // script lines on each pass.
        m.text = i % 7 == 6 ? text(extra[(i / 7) % std::size(extra)]) : text(line.text);
        m.date = stamp(now, ago);
        messages.append(m);
        // Three pauses of 50 seconds, then one of 420. After message 50 comes a single jump of 21
        // hours: it lies 86660 seconds back (15:37:40 yesterday) and message 51 only 11060
        // (12:37:40 today), which moves the rest to the current day.
        ago -= i == total / 2 ? 24 * 3600 - 3 * 3600 : (i % 4 == 3 ? 420 : 50);
    }
    return messages;
}

// A list of any length, for load rather than variety. A count of 0 gives an empty list.
QList<ChatMessage> manyMessages(int count, const QDateTime &now)
{
    QList<ChatMessage> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Line &line = script[i % std::size(script)];
        ChatMessage m;
        // Starts far above the ids of conversation(), so the two lists can be joined without
        // duplicates.
        m.id = 100000 + i;
        m.role = QString::fromLatin1(line.role);
        m.author = text(line.author);
        m.text = text(line.text);
        if (i % 5 == 4)
            m.text += QStringLiteral(" (%1)").arg(i);
        // One message a minute, ending one minute before now: with a count of 3 they lie 180, 120
        // and 60 seconds back. The cast comes before the multiplication so that a large count
        // can't overflow an int.
        m.date = stamp(now, qint64(count - i) * 60);
        messages.append(m);
    }
    return messages;
}

// The values cover awkward layouts: an address with a line break, a value made only of spaces, a
// long note, and a title that starts in lower case.
CustomerCard customerCard()
{
    CustomerCard card;
    card.label = text("Zofia Wiśniewska-Grabowska");
    CustomerSection contact{text("Kontakt"), QList<CustomerRow>{
        {text("E-mail"), text("zofia.wisniewska@example.pl")},
        {text("Telefon"), text("+48 600 000 000")},
        {text("Adres dostawy"), text("ul. Świętokrzyska 12 m. 4\n00-916 Warszawa")},
    }};
    CustomerSection orders{text("Ostatnie zamówienia"), QList<CustomerRow>{
        {text("#48213"), text("2 × Lampa Aurora, grafitowa — w drodze")},
        {text("#47120"), text("Abażur lniany 40 cm — dostarczone")},
        {text("Wartość koszyka"), text("   ")},
    }};
    CustomerSection notes{text("notatki zespołu"), QList<CustomerRow>{
        {text("Uwagi"), text("Klientka woli kontakt po 17:00. Preferuje wysyłkę kurierem; paczkomaty tylko wyjątkowo.")},
    }};
    card.sections = QList<CustomerSection>{contact, orders, notes};
    return card;
}

InboxResponse inbox(const QDateTime &now)
{
    InboxResponse inbox;
    inbox.ok = true;
    inbox.me = QStringLiteral("marta@sklep.example.pl");
    // Contact, status and handler are optional, and std::nullopt differs from an empty string:
    // putOptional() leaves the key out for the first and writes it for the second.
    auto item = [&](qint64 id, qint64 ago, const char *preview, std::optional<QString> contact,
                    std::optional<QString> status, bool mine, bool waiting, std::optional<QString> handler = {}) {
        InboxItem i;
        i.id = id;
        i.since = stamp(now, ago);
        i.preview = text(preview);
        i.contact = std::move(contact);
        i.status = std::move(status);
        i.mine = mine;
        i.waiting = waiting;
        i.handler = std::move(handler);
        return i;
    };
    const QString human = QStringLiteral("human");
    inbox.requests = QList<InboxItem>{
        item(5231, 40, "Czy mogę zmienić adres dostawy?", text("Tomasz Nowak"), human, false, true),
        item(5229, 600, "Hallo, wo ist meine Bestellung?\nNummer 48002", text("Greta Schäfer"), human, false, true),
    };
    // Covers the mixes a row can have: mine and waiting, mine and answered, held by a colleague
    // (5188), without contact or status (5175), and with a preview of nothing but white space
    // (5160).
    inbox.active = QList<InboxItem>{
        item(5100, 120, "Nie, to wszystko. Miłego dnia!", text("Zofia Wiśniewska-Grabowska"), human, true, true),
        item(5190, 1500, "Dziękuję, poczekam na kuriera.", text("Piotr Zieliński"), human, true, false),
        item(5188, 3000, "Jonas prüft das gerade.", text("Lena Hoffmann"), human, false, false,
             text("jonas@sklep.example.pl")),
        item(5175, 7200, "Jaki jest czas dostawy do Gdańska?", std::nullopt, std::nullopt, false, false),
        item(5160, 30000, "   \n ", text("Anna"), QStringLiteral("bot"), false, false),
    };
    return inbox;
}

QList<HistoryThread> history(const QDateTime &now)
{
    // Each thread starts an hour before its last update, so since never lies after updated.
    auto thread = [&](qint64 id, qint64 ago, const char *status, bool mine, const char *contact,
                      const char *preview) {
        HistoryThread t;
        t.id = id;
        t.since = stamp(now, ago + 3600);
        // Ids divisible by 3 get no update time, which here is 5079 alone. Changing an id can
        // therefore move or remove this case.
        t.updated = id % 3 == 0 ? QString() : stamp(now, ago);
        t.status = QString::fromLatin1(status);
        t.mine = mine;
        t.contact = text(contact);
        t.preview = text(preview);
        t.messages = 12;
        return t;
    };
    // Ordered from the newest to the oldest, with ids falling as ago grows; keep both in step when
    // adding rows.
    return {
        thread(5090, 5000, "closed", false, "Karolina Wójcik", "Dziękuję za pomoc!"),
        thread(5087, 20000, "closed", true, "Felix Wagner", "Alles klar, vielen Dank."),
        thread(5081, 90000, "human", true, "Michał Lewandowski", "Proszę o kontakt jutro rano."),
        thread(5079, 100000, "human", false, "Sabine Koch", "Ich warte auf die Rechnung."),
        thread(5072, 200000, "assistant", false, "", "Jakie są godziny otwarcia sklepu?"),
        thread(5066, 400000, "closed", false, "Ewa Kamińska", "Zwrot przyjęty."),
    };
}

namespace {

// An absent value leaves no key at all, instead of a null or an empty string.
void putOptional(QJsonObject &o, const char *key, const std::optional<QString> &value)
{
    if (value)
        o.insert(QLatin1String(key), *value);
}

// A missing list and an empty one both become an empty array, so the key in the reply is never
// null.
QJsonArray itemsJson(const std::optional<QList<InboxItem>> &items)
{
    QJsonArray array;
    // value_or returns a copy, which the range-for keeps alive until the loop ends.
    for (const InboxItem &i : items.value_or(QList<InboxItem>())) {
        QJsonObject o{{QStringLiteral("id"), i.id}, {QStringLiteral("since"), i.since},
                      {QStringLiteral("preview"), i.preview}, {QStringLiteral("mine"), i.mine},
                      {QStringLiteral("waiting"), i.waiting}};
        putOptional(o, "contact", i.contact);
        putOptional(o, "handler", i.handler);
        putOptional(o, "status", i.status);
        array.append(o);
    }
    return array;
}

} // namespace

QJsonObject inboxJson(const InboxResponse &inbox)
{
    return {{QStringLiteral("ok"), true}, {QStringLiteral("me"), inbox.me},
            {QStringLiteral("requests"), itemsJson(inbox.requests)}, {QStringLiteral("active"), itemsJson(inbox.active)}};
}

// nextBefore goes into the reply as given, 0 included; it isn't worked out from the threads, so
// the caller must choose a value that fits them.
QJsonObject historyJson(const QList<HistoryThread> &threads, qint64 nextBefore)
{
    QJsonArray array;
    for (const HistoryThread &t : threads)
        array.append(QJsonObject{{QStringLiteral("id"), t.id}, {QStringLiteral("since"), t.since},
                                 {QStringLiteral("updated"), t.updated}, {QStringLiteral("status"), t.status},
                                 {QStringLiteral("handler"), t.handler}, {QStringLiteral("mine"), t.mine},
                                 {QStringLiteral("preview"), t.preview}, {QStringLiteral("contact"), t.contact},
                                 {QStringLiteral("messages"), t.messages}});
    return {{QStringLiteral("ok"), true}, {QStringLiteral("threads"), array},
            {QStringLiteral("next_before"), nextBefore}};
}

// The messages keep the order of the list. Status, handler and mine come from the caller and
// aren't checked against the messages.
QJsonObject threadJson(qint64 id, const QString &status, const QString &handler, bool mine,
                       const QList<ChatMessage> &messages, const std::optional<CustomerCard> &card)
{
    QJsonArray list;
    for (const ChatMessage &m : messages)
        list.append(QJsonObject{{QStringLiteral("id"), m.id}, {QStringLiteral("role"), m.role},
                                {QStringLiteral("text"), m.text}, {QStringLiteral("date"), m.date},
                                {QStringLiteral("author"), m.author}});
    QJsonObject o{{QStringLiteral("ok"), true}, {QStringLiteral("id"), id}, {QStringLiteral("status"), status},
                  {QStringLiteral("handler"), handler}, {QStringLiteral("mine"), mine},
                  {QStringLiteral("preview"), QString()}, {QStringLiteral("messages"), list}};
    // Without a card the customer key is left out. A card without sections still writes the key,
    // with an empty sections array, and a section without rows likewise gets an empty rows array.
    if (card) {
        QJsonArray sections;
        for (const CustomerSection &section : card->sections.value_or(QList<CustomerSection>())) {
            QJsonArray rows;
            for (const CustomerRow &row : section.rows.value_or(QList<CustomerRow>()))
                rows.append(QJsonObject{{QStringLiteral("k"), row.k}, {QStringLiteral("v"), row.v}});
            sections.append(QJsonObject{{QStringLiteral("title"), section.title}, {QStringLiteral("rows"), rows}});
        }
        o.insert(QStringLiteral("customer"),
                 QJsonObject{{QStringLiteral("label"), card->label}, {QStringLiteral("sections"), sections}});
    }
    return o;
}

} // namespace ScreenFixtures
