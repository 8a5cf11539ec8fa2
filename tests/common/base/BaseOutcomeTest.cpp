// What loading, probing and saving say when they fail: the reason an opener acts on (ask
// for the password again, call the file damaged, show why it could not be read or written).
#include "BaseOpen.h"
#include "Maps.h"
#include "SystemKeys.h"
#include "TableFunc.h"

#include "TestSupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <random>

using namespace ql;

namespace {

// Builds the smallest base the tests save: one table named "T" with ColCount 2 and RowCount 1, a
// single cell text set through SetCellText, and TableCount 1 matching the one filled table and
// list slot.
TArrayList oneTable()
{
    TArrayList base;
    base.Tables[0].Name = "T";
    base.Tables[0].ColCount = 2;
    base.Tables[0].RowCount = 1;
    base.Tables[0].CellCount = 2;
    base.Lists[0] = std::make_shared<TCellList>();
    base.TableCount = 1;
    SetCellText(base.Lists[0], 0, 0, "x", 2);
    return base;
}

// Fixes the cipher key size and the system key phrase for as long as the scope lives, so every
// enciphered file saved and read in a test uses the same keys; the destructor clears both
// overrides so later tests do not inherit them.
struct KeyScope {
    KeyScope()
    {
        setCipherKeyBitsOverride(128);
        setSystemKeyPhraseOverride(AnsiString("outcomekeyphra"));
    }
    ~KeyScope()
    {
        setCipherKeyBitsOverride(std::nullopt);
        setSystemKeyPhraseOverride(std::nullopt);
    }
};

} // namespace

TEST(BaseOutcome, LoadingAndProbingTellThePasswordFromTheDamage)
{
    // Declared first so the overrides hold for every save, load and probe in this test.
    KeyScope keys;
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.mb");
    const QString secret = dir.filePath("secret.mb");
    TArrayList base = oneTable();
    // The same content is saved twice, first with no password and then with Password "pw", giving
    // a plain copy and an enciphered copy.
    ASSERT_TRUE(SaveBase(plain, base, false));
    base.Password = "pw";
    ASSERT_TRUE(SaveBase(secret, base, false));
    const std::string plainBytes = qltest::readFileBytes(plain);
    // Writes bytes into the temporary folder and returns the path; a failed write is flagged
    // without stopping the test.
    auto write = [&dir](const char* name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(qltest::writeFileBytes(path, bytes));
        return path;
    };
    const QString empty = write("empty.mb", "");
    // The length is passed explicitly so the embedded zero bytes are kept; a bare literal would
    // stop at the first \x00.
    const QString five = write("five.mb", std::string("\x01\x00\x01\x00\x00", 5)); // marker cut off
    // Drops the last three bytes of a valid plain base: the probe still reports Done for it, and
    // only the full load finds the damage.
    const QString cut = write("cut.mb", plainBytes.substr(0, plainBytes.size() - 3));
    // A repeated byte has none of the spread a key stream gives, so this file counts as damaged,
    // not as needing a password.
    const QString noise34 = write("noise34.mb", std::string(34, '\x9c'));
    // The first four bytes of the enciphered file, its header with no body: even with the right
    // password the load reports Damaged.
    const QString headerOnly = write("header.mb", qltest::readFileBytes(secret).substr(0, 4));
    // Files of other kinds named ".mb": their bytes are not spread as a key stream spreads them.
    const QString text = write("text.mb", "Order list\r\n1. Chairs: 12\r\n2. Tables: 3\r\n3. Lamps: 7\r\n");
    const QString zeros = write("zeros.mb", std::string(4096, '\0'));
    std::string noise(4096, '\0');
    // A fixed seed makes the random file identical on every run, so its expected reasons stay
    // stable.
    std::mt19937 random(64);
    for (char& c : noise)
        c = char(random() & 0xFF);
    const QString randomBytes = write("random.mb", noise);

    // Each case pairs a file and password with the reason LoadBaseFile must give and the reason
    // ProbeBaseFile must give; the probe takes no password, so an enciphered file always probes as
    // PasswordNeeded. error is the errno expected only when the load fails.
    struct Case {
        const char* what;
        QString file;
        AnsiString password;
        BaseFileReason load;
        BaseFileReason probe;
        int error;
    } cases[] = {
        { "plain", plain, "", BaseFileReason::Done, BaseFileReason::Done, 0 },
        { "enciphered, no password", secret, "", BaseFileReason::PasswordNeeded, BaseFileReason::PasswordNeeded, 0 },
        { "enciphered, its password", secret, "pw", BaseFileReason::Done, BaseFileReason::PasswordNeeded, 0 },
        { "enciphered, another password", secret, "Pw", BaseFileReason::WrongPassword, BaseFileReason::PasswordNeeded,
            0 },
        { "plain, with a password", plain, "pw", BaseFileReason::WrongPassword, BaseFileReason::Done, 0 },
        { "missing", dir.filePath("none.mb"), "", BaseFileReason::NotFound, BaseFileReason::NotFound, ENOENT },
        { "in a missing folder", dir.filePath("none/x.mb"), "", BaseFileReason::NotFound, BaseFileReason::NotFound,
            ENOENT },
        { "a folder", dir.path(), "", BaseFileReason::ReadFailed, BaseFileReason::ReadFailed, EISDIR },
        { "empty", empty, "", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        // Shorter than the smallest base with a table: no base, enciphered or not.
        { "five bytes", five, "", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        { "five bytes, with a password", five, "pw", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        { "34 bytes of noise", noise34, "", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        { "enciphered header alone", headerOnly, "pw", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        { "cut short", cut, "", BaseFileReason::Damaged, BaseFileReason::Done, 0 },
        { "text", text, "", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        { "text, with a password", text, "pw", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        { "zeros", zeros, "", BaseFileReason::Damaged, BaseFileReason::Damaged, 0 },
        // Random bytes are what a key stream gives: they can only be asked for a password.
        { "random bytes", randomBytes, "", BaseFileReason::PasswordNeeded, BaseFileReason::PasswordNeeded, 0 },
        { "random bytes, with a password", randomBytes, "pw", BaseFileReason::WrongPassword,
            BaseFileReason::PasswordNeeded, 0 },
    };
    // For each case the full load, the bool LoadBase and the probe are checked against one
    // another; SCOPED_TRACE adds the case name to any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TArrayList loaded;
        const BaseFileOutcome load = LoadBaseFile(c.file, loaded, c.password);
        EXPECT_EQ(load.What, c.load);
        // SysError must be 0 whenever the load succeeds; for example, the folder case expects
        // EISDIR only because its load fails.
        EXPECT_EQ(load.SysError, c.load == BaseFileReason::Done ? 0 : c.error);
        TArrayList again;
        // The yes/no LoadBase must give the same verdict as ok() on the full outcome.
        EXPECT_EQ(LoadBase(c.file, again, c.password), load.ok());
        const BaseFileOutcome probe = ProbeBaseFile(c.file);
        EXPECT_EQ(probe.What, c.probe);
        // The yes/no answer stays what it was: no marker where a plain base shows it.
        if (probe.What == BaseFileReason::Done) {
            EXPECT_FALSE(IsEncryptedBase(c.file));
        }
        if (probe.What == BaseFileReason::PasswordNeeded) {
            EXPECT_TRUE(IsEncryptedBase(c.file));
        }
    }
    // IsEncryptedBase still calls the five-byte file encrypted while ProbeBaseFile calls it
    // Damaged, so the two checks do not agree for every file.
    EXPECT_TRUE(IsEncryptedBase(five)); // as before; the probe says damaged

    // A base another program holds open is in use, not damaged.
    TMapFile holder(plain, TMapFile::fmOpenRead, -1);
    ASSERT_GE(holder.FileHandle(), 0);
    TArrayList loaded;
    const BaseFileOutcome busy = LoadBaseFile(plain, loaded, "");
    EXPECT_EQ(busy.What, BaseFileReason::ReadFailed);
    EXPECT_EQ(busy.SysError, EWOULDBLOCK);
}

// OpenBase first tries the key phrase: a base under the edit lock opens with any password, while
// an ordinary enciphered base still needs its own.
TEST(BaseOutcome, OpeningTriesTheKeyPhraseThenThePassword)
{
    KeyScope keys;
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.mb");
    const QString secret = dir.filePath("secret.mb");
    const QString locked = dir.filePath("locked.mb");
    const QString text = dir.filePath("text.mb");
    TArrayList base = oneTable();
    ASSERT_TRUE(SaveBase(plain, base, false));
    base.Password = "pw";
    ASSERT_TRUE(SaveBase(secret, base, false));
    base.Password = "edit";
    base.ReadOnlyLock = 1;
    // A third copy with ReadOnlyLock set and Password "edit"; the table expects it to open without
    // a password and still carry "edit" as its Password.
    ASSERT_TRUE(SaveBase(locked, base, false));
    ASSERT_TRUE(qltest::writeFileBytes(text, "Order list\r\n1. Chairs: 12\r\n2. Tables: 3\r\n3. Lamps: 7\r\n"));

    // Unlike the load table, a password given for a plain base is ignored here (Done, not
    // WrongPassword); passwordAfter is checked only when the open succeeds.
    struct Case {
        const char* what;
        QString file;
        AnsiString password;
        BaseFileReason open;
        AnsiString passwordAfter; // the opened base's Password
        int error;
    } cases[] = {
        { "plain", plain, "", BaseFileReason::Done, "", 0 },
        { "plain, with a password", plain, "pw", BaseFileReason::Done, "", 0 },
        { "enciphered, no password", secret, "", BaseFileReason::PasswordNeeded, "", 0 },
        { "enciphered, its password", secret, "pw", BaseFileReason::Done, "pw", 0 },
        { "enciphered, another password", secret, "Pw", BaseFileReason::WrongPassword, "", 0 },
        // The key phrase opens it; Password is its edit password.
        { "under the edit lock", locked, "", BaseFileReason::Done, "edit", 0 },
        { "under the edit lock, another password", locked, "pw", BaseFileReason::Done, "edit", 0 },
        { "missing", dir.filePath("none.mb"), "", BaseFileReason::NotFound, "", ENOENT },
        { "a folder", dir.path(), "pw", BaseFileReason::ReadFailed, "", EISDIR },
        { "text", text, "pw", BaseFileReason::Damaged, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TArrayList opened;
        const BaseFileOutcome open = OpenBase(c.file, opened, c.password);
        EXPECT_EQ(open.What, c.open);
        // SysError is compared directly, since every case that succeeds expects 0.
        EXPECT_EQ(open.SysError, c.error);
        if (open) {
            EXPECT_EQ(opened.Password, c.passwordAfter);
            EXPECT_EQ(opened.TableCount, 1);
            // Only the locked file may come back with ReadOnlyLock set.
            EXPECT_EQ(opened.ReadOnlyLock != 0, c.file == locked);
        }
    }
}

TEST(BaseOutcome, SavingSaysWhyNothingWasWritten)
{
    QTemporaryDir dir;
    TArrayList base = oneTable();
    // A path inside a missing folder fails with WriteFailed and carries the system's ENOENT.
    const BaseFileOutcome noFolder = SaveBaseFile(dir.filePath("none/x.mb"), base, true);
    EXPECT_EQ(noFolder.What, BaseFileReason::WriteFailed);
    EXPECT_EQ(noFolder.SysError, ENOENT);

    // A base the format cannot hold is refused before its cells are touched.
    TArrayList negative = oneTable();
    // FixedLength storage with HintLength -1 is a length the format cannot hold, so the save must
    // refuse it with CannotStore.
    negative.StorageMode = TStorageMode::FixedLength;
    negative.HintLength = -1;
    EXPECT_EQ(SaveBaseFile(dir.filePath("n.mb"), negative, false).What, BaseFileReason::CannotStore);
    // After the refusal the list is as oneTable left it, one entry with no object, and no file
    // exists, so the check runs before preparing the cells and before creating the file.
    EXPECT_EQ(negative.Lists[0]->size(), 1u);
    EXPECT_FALSE(negative.Lists[0]->at(0).Object);
    EXPECT_FALSE(QFile::exists(dir.filePath("n.mb")));
    TArrayList many = oneTable();
    // A TableCount of 256 is also refused with CannotStore.
    many.TableCount = 256;
    EXPECT_EQ(SaveBaseFile(dir.filePath("m.mb"), many, false).What, BaseFileReason::CannotStore);

    // The preparing step is the one change a save makes to the caller's lists.
    TArrayList prepared = oneTable();
    // Preparing gives the second cell a Memo object with SharedFormat 0; the checks below pin that
    // down.
    PrepareBaseForSave(prepared);
    ASSERT_TRUE(prepared.Lists[0]->at(1).Object);
    EXPECT_EQ(prepared.Lists[0]->at(1).Object->CellKind, TCellKind::Memo);
    EXPECT_EQ(prepared.Lists[0]->at(1).Object->SharedFormat, 0);
    // The bytes written before and after SaveBase on a prepared base must match, so saving a
    // prepared base leaves its lists unchanged in every way that reaches the written bytes.
    std::string before, after;
    ASSERT_TRUE(WriteBaseBytes(prepared, before));
    ASSERT_TRUE(SaveBase(dir.filePath("p.mb"), prepared, false));
    ASSERT_TRUE(WriteBaseBytes(prepared, after));
    EXPECT_EQ(before, after);
}

TEST(BaseOutcome, MessagesNameTheFileAndTheSystemReason)
{
    // A fixed path that is never opened; only the message texts are built from it.
    const QString file = QStringLiteral("/data/Shop.mb");
    const BaseFileReason reasons[] = { BaseFileReason::NotFound, BaseFileReason::PasswordNeeded,
        BaseFileReason::WrongPassword, BaseFileReason::Damaged, BaseFileReason::ReadFailed, BaseFileReason::WriteFailed,
        BaseFileReason::IndexNotWritten, BaseFileReason::CannotStore, BaseFileReason::OutOfMemory };
    // Collecting the messages in a set checks that every reason gets its own text: a smaller set
    // would mean two reasons share a message.
    QSet<QString> seen;
    for (const BaseFileReason reason : reasons) {
        const QString message = BaseFileMessage(BaseFileOutcome::failed(reason), file);
        SCOPED_TRACE(message.toStdString());
        EXPECT_TRUE(message.contains(file));
        seen.insert(message);
    }
    EXPECT_EQ(seen.size(), qsizetype(std::size(reasons)));
    // A successful outcome has no message at all.
    EXPECT_EQ(BaseFileMessage(BaseFileOutcome::done(), file), QString());
    const QString full = BaseFileMessage(BaseFileOutcome::failed(BaseFileReason::WriteFailed, ENOSPC), file);
    // When a system error is given, the message must include Qt's text for that errno, here
    // ENOSPC.
    EXPECT_TRUE(full.contains(qt_error_string(ENOSPC))) << full.toStdString();
}
