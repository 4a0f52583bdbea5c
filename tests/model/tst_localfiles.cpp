#include "ChildRun.h"
#include "ModelFixtures.h"

#include "model/AppSettings.h"
#include "model/JsonFiles.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"
#include "model/WindowFrameFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const QString frameGroup = QStringLiteral("CorvalaTessaroMain");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the system says when a file may not grow: the text every layer
// passes on.
QString fileTooLarge()
{
    return QString::fromLocal8Bit(std::error_code(EFBIG, std::generic_category()).message());
}

// A frame of the kind QWidget::saveGeometry gives: binary, with zeros,
// separators and bytes above 0x7f.
QByteArray sampleFrame(char salt)
{
    QByteArray frame("\x01\xd9\xd0\xcb\x00\x03\x00\x00", 8);
    for (int i = 0; i < 48; ++i)
        frame.append(static_cast<char>((i * 37 + salt) & 0xff));
    return frame + QByteArray(";,= \"\\a0", 8);
}

// Everything kept under a kept copy's name, in words, for comparing.
QString kindOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    if (S_ISREG(info.st_mode))
        return QStringLiteral("file of %1 bytes").arg(info.st_size);
    return QStringLiteral("other");
}

// The three files of the data folder, each with what a test needs of it.
struct LocalFileCase {
    const char *name;
    const char *file;
    // A valid file of this kind, for the bytes that must survive.
    std::function<void(const QString &path)> writeValid;
    // The write under test; its reason when it says it failed.
    std::function<std::optional<QString>(const QString &path)> save;
    // Whether a load of path gave the "nothing readable" value.
    std::function<bool(const QString &path)> loadsAsUnreadable;
    // Valid content that reads as something other than "unreadable".
    QByteArray distinctContent;
};

QList<LocalFileCase> localFileCases()
{
    AppSettings day;
    day.appearance = QStringLiteral("day");
    return {
        {"shops.json", "shops.json",
         [](const QString &path) { QCOMPARE(JsonShopRepository(path).save(ModelFixtures::shop(QStringLiteral("a.example"))), std::nullopt); },
         [](const QString &path) { return JsonShopRepository(path).save(ModelFixtures::shop(QStringLiteral("b.example"))); },
         [](const QString &path) { return JsonShopRepository(path).load().isEmpty(); },
         *JsonShopRepository::encode({ModelFixtures::shop(QStringLiteral("a.example"))})},
        {"settings.json", "settings.json",
         [day](const QString &path) { JsonSettingsStore(path).save(day); },
         [](const QString &path) -> std::optional<QString> {
             AppSettings changed;
             changed.notifySound = false;
             JsonSettingsStore(path).save(changed); // reports only through the log
             return std::nullopt;
         },
         [](const QString &path) { return JsonSettingsStore(path).load() == AppSettings{}; },
         JsonSettingsStore::encode(day.normalized())},
        {"window frame", "window.ini",
         [](const QString &path) { QCOMPARE(WindowFrameFile::write(path, frameGroup, sampleFrame(1)), std::nullopt); },
         [](const QString &path) { return WindowFrameFile::write(path, frameGroup, sampleFrame(2)); },
         [](const QString &path) { return !WindowFrameFile::read(path, frameGroup); },
         WindowFrameFile::encode(frameGroup, sampleFrame(1))},
    };
}

} // namespace

class TestLocalFiles : public QObject {
    Q_OBJECT

private slots:
    // A full disk refuses the new bytes at the write, the flush or the
    // close; here the file size limit of a child process does the same
    // (EFBIG). The old file must stay byte for byte, the failure be said,
    // and no temporary file stay behind.
    void refusedWriteKeepsTheOldFile()
    {
        for (const LocalFileCase &c : localFileCases()) {
            QTemporaryDir dir;
            const QString folder = dir.filePath(QStringLiteral("CorvalaTessaro"));
            const QString path = folder + QLatin1Char('/') + QLatin1String(c.file);
            c.writeValid(path);
            const QByteArray before = readFile(path);
            QVERIFY2(before.size() > 16, c.name);

            const ChildRun run = runInChild([&] { return c.save(path); }, {.fileSize = 16});
            QVERIFY2(run.finished, c.name);
            const QString said = run.failure.value_or(QString()) + run.warnings.join(QLatin1Char('\n'));
            QVERIFY2(said.contains(fileTooLarge()), qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + said));
            QVERIFY2(readFile(path) == before, c.name);
            QCOMPARE(namesIn(folder), QStringList{QLatin1String(c.file)});
        }
    }

    // Nothing but a regular file of bounded size is read: each of these
    // loads as unreadable at once (the child is killed after a few seconds
    // or on a large allocation), and the next save keeps it aside as it is
    // and writes a fresh file.
    void oddFilesReadAsUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("over the limit") << QStringLiteral("huge");
    }

    void oddFilesReadAsUnreadable()
    {
        QFETCH(QString, kind);
        for (const LocalFileCase &c : localFileCases()) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QLatin1String(c.file));
            const QByteArray name = QFile::encodeName(path);
            if (kind == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            else if (kind == QLatin1String("zero"))
                QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
            else if (kind == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(path));
            else // valid content, once it is read whole
                writeFile(path, QByteArray(JsonFiles::readLimit, ' ') + c.distinctContent);
            const QString found = kindOf(path);

            // The frame file keeps no copy (it holds nothing that moving the
            // window does not make again), so only its reading is checked.
            const bool keeps = QLatin1String(c.file) != QLatin1String("window.ini");
            const ChildRun run = runInChild(
                [&]() -> std::optional<QString> {
                    if (!c.loadsAsUnreadable(path))
                        return QStringLiteral("read as something");
                    return keeps ? c.save(path) : std::nullopt;
                },
                {.seconds = 5, .confineTo = dir.path()});
            QVERIFY2(run.finished, c.name);
            QVERIFY2(!run.failure, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + run.failure.value_or(QString())));

            if (!keeps) {
                QCOMPARE(kindOf(path), found);
                continue;
            }
            QVERIFY2(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink(), c.name);
            QVERIFY2(!c.loadsAsUnreadable(path), c.name);
            QCOMPARE(kindOf(path + QStringLiteral(".unreadable")), found);
        }
    }

    // The reader's limit is inclusive; one byte more is refused.
    void readLimitIsExact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        writeFile(path, QByteArray(8, 'x'));
        QCOMPARE(JsonFiles::read(path, 8).bytes, QByteArray(8, 'x'));
        const JsonFiles::LocalFile over = JsonFiles::read(path, 7);
        QVERIFY(over.exists);
        QVERIFY(!over.bytes);
        QVERIFY(!over.reason.isEmpty());
        QVERIFY(!JsonFiles::read(dir.filePath(QStringLiteral("missing"))).exists);
    }

    // The writer keeps what QSaveFile kept: the permissions of the file it
    // replaces, and a link at the path, whose target is replaced.
    void writerKeepsPermissionsAndLinks()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere/settings.json"));
        const QString link = dir.filePath(QStringLiteral("data/settings.json"));
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QDir().mkpath(QFileInfo(link).path()));
        QVERIFY(QFile::link(target, link));

        QCOMPARE(JsonFiles::writeAtomically(link, "new"), std::nullopt);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new"));
        QCOMPARE(QFile::permissions(target),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(namesIn(QFileInfo(target).path()), QStringList{QStringLiteral("settings.json")});

        // Anything else is neither written through nor replaced (a link to
        // a FIFO stands for a link to a device, which a faulty writer would
        // destroy when the test runs as root).
        const QString fifo = dir.filePath(QStringLiteral("data/fifo"));
        const QString toFifo = dir.filePath(QStringLiteral("data/to-fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, toFifo));
        for (const QString &path : {fifo, toFifo, QFileInfo(link).path()}) {
            const QString before = kindOf(path);
            QVERIFY(JsonFiles::writeAtomically(path, "new"));
            QCOMPARE(kindOf(path), before);
        }
        QCOMPARE(kindOf(fifo), QStringLiteral("fifo"));
        QCOMPARE(namesIn(QFileInfo(link).path()), (QStringList{QStringLiteral("fifo"), QStringLiteral("settings.json"),
                                                               QStringLiteral("to-fifo")}));
    }

    // The frame file is the INI form QSettings writes and reads, so frames
    // stored by earlier versions are found and QSettings reads ours.
    void frameFileMatchesQSettings()
    {
        QByteArray everyByte;
        for (int b = 0; b < 256; ++b)
            everyByte.append(static_cast<char>(b));
        for (const QByteArray &frame : {sampleFrame(7), everyByte + "0af ", QByteArray()}) {
            QTemporaryDir dir;
            const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
            {
                QSettings stored(theirs, QSettings::IniFormat);
                stored.setValue(frameGroup + QStringLiteral("/geometry"), frame);
            }
            QCOMPARE(WindowFrameFile::read(theirs, frameGroup), frame);
            QCOMPARE(WindowFrameFile::encode(frameGroup, frame), readFile(theirs));

            const QString ours = dir.filePath(QStringLiteral("ours.ini"));
            QCOMPARE(WindowFrameFile::write(ours, frameGroup, frame), std::nullopt);
            QCOMPARE(QSettings(ours, QSettings::IniFormat).value(frameGroup + QStringLiteral("/geometry")).toByteArray(),
                     frame);
        }

        // Other groups and keys around it do not matter; another group's
        // frame is not ours; a broken value is no frame.
        const QByteArray text = "[General]\nx=1\n\n[Other]\ngeometry=@ByteArray(abc)\n\n[CorvalaTessaroMain]\n"
                                "state=2\ngeometry = @ByteArray(\\0\\x1\\x30z)\r\n";
        QCOMPARE(WindowFrameFile::decode(text, frameGroup), QByteArray("\0\x01" "0z", 4));
        QCOMPARE(WindowFrameFile::decode("[Other]\ngeometry=@ByteArray(abc)\n", frameGroup), std::nullopt);
        for (const QByteArray &broken : {QByteArray("@ByteArray(ab"), QByteArray("@ByteArray(\\x100)"),
                                          QByteArray("\"@ByteArray(ab)"), QByteArray("a, b"), QByteArray("1")})
            QVERIFY2(!WindowFrameFile::decode("[CorvalaTessaroMain]\ngeometry=" + broken + "\n", frameGroup), broken);
    }

    // At start the temporary files of saves cut short are removed: exactly
    // the writer's names for the program's files and their kept copies.
    void leftoversOfCutSavesAreRemoved()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("CorvalaTessaro"));
        const auto at = [&folder](const QString &name) { return folder + QLatin1Char('/') + name; };
        const QStringList ours{
            QFileInfo(JsonFiles::temporaryName(at(QStringLiteral("shops.json")))).fileName(),
            QStringLiteral("shops.json.tessaro-save.0123abcd"),
            QStringLiteral("settings.json.tessaro-save.deadbeef"),
            QStringLiteral("window.ini.tessaro-save.00000000"),
            QStringLiteral("shops.json.unreadable.tessaro-save.11111111"),
            QStringLiteral("settings.json.unreadable.12.tessaro-save.22222222"),
        };
        const QStringList kept{
            QStringLiteral("shops.json"),
            QStringLiteral("settings.json"),
            QStringLiteral("window.ini"),
            QStringLiteral("shops.json.unreadable"),
            QStringLiteral("shops.json.unreadable.1"),
            QStringLiteral("shops.json.AbC123"),                       // another writer's pattern
            QStringLiteral("shops.json.tessaro-save.0123abc"),         // seven digits
            QStringLiteral("shops.json.tessaro-save.0123ABCD"),        // upper case
            QStringLiteral("shops.json.tessaro-save.0123abcd.bak"),
            QStringLiteral("xshops.json.tessaro-save.0123abcd"),
            QStringLiteral("other.json.tessaro-save.0123abcd"),
            QStringLiteral("shops.json.unreadable.01.tessaro-save.33333333"),
            QStringLiteral("shops.json.old.tessaro-save.44444444"),
        };
        for (const QString &name : ours + kept)
            writeFile(at(name), name.toUtf8());
        // Not regular files: never removed, whatever their names.
        QVERIFY(QDir().mkpath(at(QStringLiteral("shops.json.tessaro-save.55555555"))));
        QVERIFY(QFile::link(at(QStringLiteral("shops.json")), at(QStringLiteral("settings.json.tessaro-save.66666666"))));
        QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("window.ini.tessaro-save.77777777"))).constData(), 0600), 0);
        writeFile(dir.filePath(QStringLiteral("shops.json.tessaro-save.88888888")), "another folder");

        for (const QString &file : {QStringLiteral("shops.json"), QStringLiteral("settings.json"), QStringLiteral("window.ini")})
            JsonFiles::removeLeftovers(at(file));

        QStringList expected = kept;
        expected << QStringLiteral("shops.json.tessaro-save.55555555") << QStringLiteral("settings.json.tessaro-save.66666666")
                 << QStringLiteral("window.ini.tessaro-save.77777777");
        expected.sort();
        QCOMPARE(namesIn(folder), expected);
        for (const QString &name : kept)
            QCOMPARE(readFile(at(name)), name.toUtf8());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("shops.json.tessaro-save.88888888"))));

        // A folder that does not exist yet is no error.
        JsonFiles::removeLeftovers(dir.filePath(QStringLiteral("none/shops.json")));
    }
};

QTEST_GUILESS_MAIN(TestLocalFiles)
#include "tst_localfiles.moc"
