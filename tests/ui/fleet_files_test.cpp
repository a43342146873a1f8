// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading fleet files through the menu and the scripted file dialogs.
#include "tests/ui/window_fixture.h"

#include <QDir>
#include <QFile>

#include <string>
#ifdef _WIN32
#include "tests/storage/win32_testing.h"
#endif

namespace aquastrel::testing {
namespace {

// The system's texts for a missing file and a missing folder, ended as the box ends them.
#ifdef _WIN32
QString BoxText(DWORD code) {
    // A text that already ends in a full stop is kept as it is, so the expected message never ends
    // in two.
    const QString text = QString::fromStdString(WindowsText(code));
    return text.endsWith('.') ? text : text + '.';
}
const QString missingFile = BoxText(ERROR_FILE_NOT_FOUND);
const QString missingFolder = BoxText(ERROR_PATH_NOT_FOUND);
#else
const QString missingFile = QStringLiteral("No such file or directory.");
// POSIX gives one error, ENOENT, for a missing file and for a missing folder on the way to it, so
// both texts are the same here.
const QString missingFolder = missingFile;
#endif

class FleetFilesTest : public WindowTest {
protected:
    // Opened without text mode, so each "\r\n" reaches the comparison unaltered. A failed open is
    // reported here, which tells a missing file from an empty one; the function returns a value,
    // so it can't use ASSERT.
    static std::string ReadBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll().toStdString();
    }
    // WriteOnly empties a file that exists, so one name can serve several cases in a row. The file
    // is closed on return, before a load reads it. A failed ASSERT leaves only this helper, not
    // the test that called it.
    static void WriteBytes(const QString& path, const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // The answer has to be queued before the action is triggered, because the dialog asks for it
    // while the action runs. Triggering with no answer queued counts as cancelling.
    void Save(const QString& path) {
        dialogs.saveAnswers.push_back(path);
        window->N6->trigger();
    }
    void Load(const QString& path) {
        dialogs.openAnswers.push_back(path);
        window->N3->trigger();
    }
    // The fleet as the game writes it, spelled out here on its own.
    static std::string Expected(const TBoard& fleet) {
        std::string text;
        for (int r = 0; r < FieldSize; ++r) {
            text += '=';
            // The space follows the last number of a row too; the loader takes a number only when
            // a space ends it.
            for (int c = 0; c < FieldSize; ++c)
                text += std::to_string(fleet.at(r, c)) + ' ';
            text += "\r\n";
        }
        return text;
    }
};

TEST_F(FleetFilesTest, SavingWritesTheFleetOfTheLastBattleByteForByte) {
    // No battle has been started yet, so the buffer is empty, and saving still creates a file, of
    // zero bytes.
    Save(Scratch("empty.btl"));
    EXPECT_EQ(ReadBytes(Scratch("empty.btl")), "");

    StartBattle();
    const TBoard fleet = State().myShips;
    Save(Scratch("a.btl"));
    const std::string saved = ReadBytes(Scratch("a.btl"));
    // Each row is '=', ten one-digit numbers with a space after each, and "\r\n": 1 + 20 + 2 = 23
    // bytes, and 230 for ten rows.
    EXPECT_EQ(saved.size(), 230u);
    EXPECT_EQ(saved, Expected(fleet));

    // During the next placement the buffer still holds the last battle's fleet.
    window->N2->trigger();
    ConfirmSettings();
    Click(window->Auto);
    Save(Scratch("b.btl"));
    EXPECT_EQ(ReadBytes(Scratch("b.btl")), saved);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FleetFilesTest, LoadingASavedFileGivesBackTheFleetAndSkipsPlacement) {
    StartBattle();
    const TBoard fleet = State().myShips;
    Save(Scratch("a.btl"));
    window->N2->trigger();
    Load(Scratch("a.btl"));
    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(State().myShips, fleet);
    EXPECT_FALSE(State().needPlacement);
    // A full fleet covers 1×4 + 2×3 + 3×2 + 4×1 = 20 cells.
    EXPECT_EQ(ShipCells(State().cShips), 20);
    EXPECT_EQ(State().myHits, 0);
    EXPECT_FALSE(window->pnSet->isHidden());
    // The loaded fleet is painted at once, while the settings are still open.
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            EXPECT_EQ(CornerOf(State().myField, r, c), fleet.at(r, c) ? ShipColor : WaterColor);

    ConfirmSettings();
    EXPECT_TRUE(window->Panel3->isHidden());
    EXPECT_TRUE(window->cField->isEnabled());
    // The own field is open in this battle, whereas an automatic placement leaves it disabled.
    EXPECT_TRUE(window->myField->isEnabled());
    EXPECT_EQ(window->FleetText(), Expected(fleet)); // not rebuilt
}

TEST_F(FleetFilesTest, LineBreaksAreNormalisedAndLongLinesStopAtTheTenthNumber) {
    // A lone "\n", a lone "\r" and a "\r\n" each end a row; the last row has no line break, and
    // none is added to it.
    WriteBytes(Scratch("odd.btl"),
               "=1 \n=2 \r=1 1 1 1 1 1 1 1 1 1 7 8 \r\n=-2147483648 2147483647");
    Load(Scratch("odd.btl"));
    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(window->FleetText(),
              "=1 \r\n=2 \r\n=1 1 1 1 1 1 1 1 1 1 7 8 \r\n=-2147483648 2147483647");
    EXPECT_EQ(State().myShips.at(0, 0), 1);
    EXPECT_EQ(State().myShips.at(1, 0), 2);
    for (int c = 0; c < FieldSize; ++c)
        EXPECT_EQ(State().myShips.at(2, c), 1);
    // The eleventh number, 7, stays in the text but is stored neither past the end of its row nor
    // before the start of the next.
    EXPECT_EQ(State().myShips.at(2, 10), 0);
    EXPECT_EQ(State().myShips.at(3, -1), 0);
    EXPECT_EQ(State().myShips.at(3, 0), -2147483648);
    EXPECT_EQ(State().myShips.at(3, 1), 0); // no space after it
    // Cells that aren't zero are counted, whatever their value: 1 + 1 + 10 + 1 = 13, the negative
    // number included.
    EXPECT_EQ(ShipCells(State().myShips), 13);

    // Saving writes the buffer's text, not the board, so the numbers the board didn't take survive
    // a load and a save.
    Save(Scratch("again.btl"));
    EXPECT_EQ(ReadBytes(Scratch("again.btl")), window->FleetText());
}

TEST_F(FleetFilesTest, ABadNumberStopsTheLoadAfterTheResetWithTheCellsReadSoFar) {
    struct Case {
        std::string text;
        const char* token;
    };
    // Signs such as "+1" and hexadecimal are refused, and so is 2147483648, one above the largest
    // 32-bit int. Two spaces in a row leave an empty number between them. In the row without '=',
    // the leading 4 isn't read as a number, and the error names an empty one.
    const Case cases[] = {
        {"=1 2 x 4 \r\n", "x"}, {"=3 \r\n=1 +1 \r\n", "+1"},        {"=0x1 \r\n", "0x1"},
        {"=1  2 \r\n", ""},     {"=2147483648 \r\n", "2147483648"}, {"4 1 \r\n", ""},
    };
    StartBattle();
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below covers this load alone.
        dialogs.errors.clear();
        WriteBytes(Scratch("bad.btl"), c.text);
        Load(Scratch("bad.btl"));
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.text;
        EXPECT_EQ(dialogs.errors[0], QStringLiteral("'%1' is not a valid integer value.")
                                         .arg(QString::fromStdString(c.token)));
        EXPECT_FALSE(window->pnSet->isHidden());
        // The first file has already stored 1 in this cell when "x" stops it, yet the picture
        // shows water: painting comes after the whole text is read.
        EXPECT_EQ(CornerOf(State().myField, 0, 0), WaterColor) << "the fleet is not painted";
    }
    // The last file stored nothing; the first would have stored 1 and 2 of its row.
    WriteBytes(Scratch("bad.btl"), cases[0].text);
    Load(Scratch("bad.btl"));
    EXPECT_EQ(State().myShips.at(0, 0), 1);
    EXPECT_EQ(State().myShips.at(0, 1), 2);
    // Only 1 and 2 are there: the 4 after the bad number isn't read, and nothing of the earlier
    // fleet is left.
    EXPECT_EQ(ShipCells(State().myShips), 2);
    EXPECT_FALSE(State().needPlacement);
    // The computer's new fleet is complete although the player's stopped halfway.
    EXPECT_EQ(ShipCells(State().cShips), 20);
}

TEST_F(FleetFilesTest, AFileThatCannotBeOpenedChangesNothingButTheFlag) {
    StartBattle();
    const TBoard mine = State().myShips;
    const TBoard computer = State().cShips;
    const TFieldPicture picture = State().myField;
    const std::string text = window->FleetText();
    Load(Scratch("missing.btl"));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // Both arguments go into one arg() call, so a "%2" inside the path would not be replaced. The
    // message shows the path with the system's own separators.
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("Cannot open file \"%1\". %2")
                  .arg(QDir::toNativeSeparators(Scratch("missing.btl")), missingFile));
    // The flag is false although no fleet was read, just as after a cancelled dialog.
    EXPECT_FALSE(State().needPlacement);
    EXPECT_EQ(State().myShips, mine);
    EXPECT_EQ(State().cShips, computer);
    EXPECT_EQ(State().myField, picture);
    EXPECT_EQ(window->FleetText(), text);
    EXPECT_TRUE(window->pnSet->isHidden());
    EXPECT_TRUE(window->cField->isEnabled());
}

TEST_F(FleetFilesTest, AFileThatCannotBeCreatedChangesNothing) {
    StartBattle();
    const TBoard mine = State().myShips;
    // Saving doesn't create the folders on the path, so the error is the one for a missing folder.
    Save(Scratch("no/such/folder/a.btl"));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("Cannot create file \"%1\". %2")
                  .arg(QDir::toNativeSeparators(Scratch("no/such/folder/a.btl")), missingFolder));
    EXPECT_EQ(State().myShips, mine);
    EXPECT_TRUE(window->cField->isEnabled());
}

TEST_F(FleetFilesTest, ACancelledLoadRepaintsTheFleetAndSkipsTheNextPlacement) {
    StartBattle(false); // the computer's opening shots mark the player's field
    window->N3->trigger();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(State().needPlacement);
    // Only cells that hold a ship are compared; what the repaint does to water cells isn't settled
    // here.
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            if (State().myShips.at(r, c) != 0) {
                EXPECT_EQ(CornerOf(State().myField, r, c), ShipColor) << r << "," << c;
            }
    EXPECT_TRUE(window->pnSet->isHidden());
    EXPECT_TRUE(window->cField->isEnabled());

    // Cancelled right after a new game, the confirmation starts a battle without a fleet.
    window->N2->trigger();
    // The new game has emptied the board, and the cancelled load turns the flag off, so the
    // confirmation below skips placement with no ship set.
    window->N3->trigger();
    ConfirmSettings();
    EXPECT_EQ(ShipCells(State().myShips), 0);
    EXPECT_TRUE(window->Panel3->isHidden());
    EXPECT_TRUE(window->cField->isEnabled());

    // The player's field takes presses in this battle, and the counters allow every size.
    ASSERT_TRUE(window->rb4->isChecked());
    ASSERT_TRUE(window->rbV->isChecked());
    // The point is in pixels and falls in the first cell. With four decks and the vertical
    // direction chosen, the ship fills rows 0 to 3 of column 0, each cell holding the ship's size,
    // 4.
    PressMyField(3, 3);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(State().myShips.at(r, 0), 4) << r;
}

} // namespace
} // namespace aquastrel::testing
