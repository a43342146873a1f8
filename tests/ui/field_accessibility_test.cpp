// SPDX-License-Identifier: GPL-3.0-or-later
// The window as assistive technology sees it, in process: the fields as grids whose cells read
// the pictures, the events sent when cells change or the focus cell moves, the notifications
// that say what a handler did, the review of the own field, and the names of the other controls.
#include "tests/ui/heard.h"
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"
#include "ui/screen_reader/field_accessible.h"

#include <QAccessible>
#include <QMenuBar>

#include <map>
#include <set>

namespace aquastrel::testing {
namespace {

QAccessibleInterface* Of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}
QAccessibleInterface* Cell(TImage* field, int row, int col) {
    return Of(field)->tableInterface()->cellAt(row, col);
}
std::string Text(QAccessibleInterface* iface, QAccessible::Text which = QAccessible::Name) {
    return iface ? iface->text(which).toStdString() : "(none)";
}
// The mark the cell's name carries after its coordinate: "Д5, вода" reads "вода".
std::string Description(TImage* field, int row, int col) {
    const std::string name = Text(Cell(field, row, col));
    const std::string prefix = CellName(row, col).toStdString() + ", ";
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    return name.substr(std::min(prefix.size(), name.size()));
}

// Cells in row-by-row order, for sets of them.
struct RowByRow {
    bool operator()(const TCell& a, const TCell& b) const {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    }
};
using CellSet = std::set<TCell, RowByRow>;

// The water cells around the ship, inside the field.
CellSet RingOf(const std::vector<TCell>& ship, const TBoard& board) {
    CellSet ring;
    for (const TCell& s : ship)
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = s.row + dr;
                const int c = s.col + dc;
                if (InField(r, c) && board.at(r, c) == 0)
                    ring.insert({r, c});
            }
    return ring;
}

// Every accessible object below the window named so.
int NamedInTree(QAccessibleInterface* root, const QString& name) {
    int found = root->text(QAccessible::Name) == name ? 1 : 0;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            found += NamedInTree(child, name);
    return found;
}

class AccessibilityTest : public WindowTest {
protected:
    // The player's field as assistive technology reads it: in a battle after an automatic
    // placement, the review over it.
    TImage* Own() const {
        auto* review = window->findChild<TImage*>(QStringLiteral("myFieldReview"));
        return review->isVisible() ? review : window->myField;
    }
};

TEST_F(AccessibilityTest, EachFieldIsAGridOfCellsNamedOnPaper) {
    const std::pair<TImage*, const char*> fields[] = {{window->myField, "Ваше поле"},
                                                      {window->cField, "Поле компьютера"}};
    for (const auto& [field, name] : fields) {
        SCOPED_TRACE(name);
        QAccessibleInterface* table = Of(field);
        ASSERT_NE(table, nullptr);
        // A list, not a table: Orca would read a whole row at every step up or down, and shows
        // no table cell outside a table on a braille display.
        EXPECT_EQ(table->role(), QAccessible::List);
        EXPECT_EQ(Text(table), name);
        EXPECT_EQ(table->childCount(), 100);
        ASSERT_NE(table->tableInterface(), nullptr);
        EXPECT_EQ(table->tableInterface()->rowCount(), 10);
        EXPECT_EQ(table->tableInterface()->columnCount(), 10);
        for (int i = 0; i < 10; ++i) {
            QAccessibleTableCellInterface* cell = Cell(field, i, i)->tableCellInterface();
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->rowIndex(), i);
            EXPECT_EQ(cell->columnIndex(), i);
            // The name says the column and row; a header would be read before it.
            EXPECT_TRUE(cell->columnHeaderCells().isEmpty());
            EXPECT_TRUE(cell->rowHeaderCells().isEmpty());
        }
        const std::tuple<int, int, const char*> names[] = {{0, 0, "А1, вода"},
                                                           {4, 4, "Д5, вода"},
                                                           {2, 8, "И3, вода"},
                                                           {9, 0, "А10, вода"},
                                                           {9, 9, "К10, вода"}};
        for (const auto& [row, col, cellName] : names) {
            QAccessibleInterface* cell = Cell(field, row, col);
            EXPECT_EQ(Text(cell), cellName);
            EXPECT_EQ(Text(cell, QAccessible::Description), ""); // the name says it all
            EXPECT_EQ(cell->role(), QAccessible::ListItem);
            // The name is also the cell's text, for braille, in Russian.
            QAccessibleTextInterface* text = cell->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), cellName);
            int from = -1;
            int to = -1;
            EXPECT_EQ(text->attributes(0, &from, &to).toStdString(), "language:ru-RU;");
            EXPECT_EQ(to - from, text->characterCount());
            EXPECT_EQ(cell->parent(), table);
            EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
            // The cell covers its part of the picture on screen, and is found there.
            const QPoint centre = field->mapToGlobal(QPoint(21 * col + 10, 21 * row + 10));
            EXPECT_TRUE(cell->rect().contains(centre));
            EXPECT_EQ(table->childAt(centre.x(), centre.y()), cell);
        }
    }
}

TEST_F(AccessibilityTest, CellsReadWhatThePictureShowsAndNeverTheHiddenFleet) {
    StartBattle();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            EXPECT_EQ(Description(Own(), r, c), State().myShips.at(r, c) != 0 ? "корабль" : "вода");
            EXPECT_EQ(Description(window->cField, r, c), "вода");
        }

    const std::vector<TCell> four = CellsHolding(State().cShips, 4);
    ASSERT_EQ(four.size(), 4u);
    ShootAt(four[0].row, four[0].col);
    EXPECT_EQ(Description(window->cField, four[0].row, four[0].col), "ранен");
    EXPECT_EQ(Description(window->cField, four[1].row, four[1].col), "вода");

    const CellSet ring = RingOf(four, State().cShips);
    const TCell miss = CellsHolding(State().cShips, 0).back();
    ASSERT_EQ(ring.count(miss), 0u);
    ShootAt(miss.row, miss.col);
    EXPECT_EQ(Description(window->cField, miss.row, miss.col), "мимо");
    // The computer has had its turn on the player's field: its hits and misses read there.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const std::string d = Description(Own(), r, c);
            if (State().myShips.at(r, c) == 0)
                EXPECT_TRUE(d == "вода" || d == "мимо") << r << "," << c << " " << d;
            else
                EXPECT_TRUE(d == "корабль" || d == "ранен" || d == "убит") << d;
        }

    for (std::size_t i = 1; i < four.size(); ++i)
        ShootAt(four[i].row, four[i].col);
    for (const TCell& s : four)
        EXPECT_EQ(Description(window->cField, s.row, s.col), "убит");
    for (const TCell& s : ring)
        EXPECT_EQ(Description(window->cField, s.row, s.col), "мимо");
    const TCell single = CellsHolding(State().cShips, 1).front();
    EXPECT_EQ(Description(window->cField, single.row, single.col), "вода");
}

// The own field is one list of that name in every stage, whichever control shows it: a screen
// reader's review of the window reads its cells once.
TEST_F(AccessibilityTest, TheOwnFieldIsOneListOfItsName) {
    const auto once = [this](const char* stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(NamedInTree(Of(window.get()), QStringLiteral("Ваше поле")), 1);
        QAccessibleInterface* own = Of(Own());
        EXPECT_EQ(own->childCount(), 100);
        EXPECT_FALSE(own->state().invisible);
    };
    ConfirmSettings();
    once("placing");
    Click(window->Auto);
    Click(window->bbOK);
    ASSERT_NE(Own(), window->myField);
    once("a battle after an automatic placement");
    QAccessibleInterface* covered = Of(window->myField);
    EXPECT_EQ(covered->childCount(), 0);
    EXPECT_TRUE(covered->state().invisible);
    EXPECT_TRUE(covered->rect().isEmpty());
    // Cells the computer shot at are told on the review, the list a screen reader reads.
    Heard heard;
    std::vector<std::string> changedIn;
    SetAccessibleEventSink([&](QAccessibleEvent* event) {
        if (event->type() == QAccessible::TableModelChanged)
            changedIn.push_back(Text(event->accessibleInterface()));
    });
    const TCell water = CellsHolding(State().cShips, 0).front();
    ShootAt(water.row, water.col);
    SetAccessibleEventSink({});
    EXPECT_EQ(std::count(changedIn.begin(), changedIn.end(), "Ваше поле"), 1);
    EXPECT_EQ(std::count(changedIn.begin(), changedIn.end(), ""), 0);

    window->N2->trigger();
    ConfirmSettings();
    PlaceFleetByHand();
    Click(window->bbOK);
    ASSERT_EQ(Own(), window->myField);
    once("a battle after a placement by hand");
}

// Records what the window tells assistive technology while it lives.
class Announcements {
public:
    Announcements() {
        recording_ = this;
        SetAccessibleEventSink(&Record);
    }
    ~Announcements() {
        SetAccessibleEventSink({});
        recording_ = nullptr;
    }
    void Clear() {
        changed.clear();
        changeEvents = 0;
        focused.clear();
        boxes.clear();
        said.clear();
    }

    // Field name and cell coordinate to the mark the focus cell had when its change was told.
    std::map<std::string, std::string> changed;
    int changeEvents = 0;
    std::vector<std::string> focused; // the focus cell's name, with its mark
    std::vector<QRect> boxes;         // the cells told changed together: columns across, rows down
    std::vector<std::string> said;    // the notifications, in order

private:
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (!recording_)
            return;
        if (event->type() == QAccessible::TableModelChanged) {
            const auto* model = static_cast<QAccessibleTableModelChangeEvent*>(event);
            recording_->boxes.push_back(QRect(QPoint(model->firstColumn(), model->firstRow()),
                                              QPoint(model->lastColumn(), model->lastRow())));
        }
        if (!iface)
            return;
        if (iface->role() == QAccessible::Notification) {
            // Said when it is shown, after its label's text became the message.
            if (event->type() == QAccessible::ObjectShow)
                recording_->said.push_back(MessageOf(iface));
            return;
        }
        if (iface->role() != QAccessible::ListItem)
            return;
        const std::string name = Text(iface);
        const std::size_t comma = name.find(", ");
        // The focus cell's new mark is told by a change of its (empty) text selection, which
        // has Orca draw its braille line anew.
        if (event->type() == QAccessible::TextSelectionChanged) {
            recording_->changed[Text(iface->parent()) + " " + name.substr(0, comma)] =
                name.substr(comma + 2);
            ++recording_->changeEvents;
        }
        if (event->type() == QAccessible::Focus)
            recording_->focused.push_back(name);
    }
    static inline Announcements* recording_ = nullptr;
};

TEST_F(AccessibilityTest, ChangedCellsAndTheMovingFocusCellAreAnnounced) {
    StartBattle();
    Announcements heard;
    window->cField->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.focused, (std::vector<std::string>{"А1, вода"}));
    Key(*window, Qt::Key_Right);
    Key(*window, Qt::Key_Left);
    Key(*window, Qt::Key_Left); // at the edge: no move, nothing said
    EXPECT_EQ(heard.focused, (std::vector<std::string>{"А1, вода", "Б1, вода", "А1, вода"}));
    EXPECT_EQ(Of(window->cField)->focusChild(), Cell(window->cField, 0, 0));
    EXPECT_TRUE(Cell(window->cField, 0, 0)->state().focused);
    EXPECT_FALSE(Cell(window->cField, 0, 1)->state().focused);

    // A one-deck ship shot from the keyboard sinks and is ringed with dots: the box around those
    // cells is told changed, and the focus cell's new mark, once.
    const TCell hit = CellsHolding(State().cShips, 1).front();
    MoveTo(*window, *window->cField, hit.row, hit.col);
    heard.Clear();
    Key(*window, Qt::Key_Space);
    const std::string key = "Поле компьютера " + CellName(hit.row, hit.col).toStdString();
    EXPECT_EQ(heard.changed, (std::map<std::string, std::string>{{key, "убит"}}));
    EXPECT_EQ(heard.changeEvents, 1);
    ASSERT_EQ(heard.boxes.size(), 1u);
    QRect ring;
    for (const TCell& s : RingOf({hit}, State().cShips))
        ring |= QRect(s.col, s.row, 1, 1);
    EXPECT_EQ(heard.boxes[0], ring);

    // A click elsewhere takes the focus cell there: the keyboard goes on from the cell shot.
    const TCell water = CellsHolding(State().cShips, 0).back();
    heard.Clear();
    ShootAt(water.row, water.col);
    EXPECT_EQ(window->cField->FocusRow(), water.row);
    EXPECT_EQ(window->cField->FocusCol(), water.col);
    const std::string waterKey = "Поле компьютера " + CellName(water.row, water.col).toStdString();
    EXPECT_EQ(heard.changed, (std::map<std::string, std::string>{{waterKey, "мимо"}}));
    EXPECT_GE(heard.boxes.size(), 1u); // the computer's shots change the player's field too

    // A new game clears the marks of both fields, and puts the focus cells back on А1.
    heard.Clear();
    window->N2->trigger();
    EXPECT_EQ(heard.boxes.size(), 2u);
    EXPECT_EQ(window->cField->FocusRow(), 0);
    EXPECT_EQ(window->cField->FocusCol(), 0);
}

// Orca speaks a notification inside a status bar without calling it one, and shows the text of
// its labels on the braille display; the text is Russian.
TEST_F(AccessibilityTest, MessagesAreTheLabelOfANotificationInAStatusBar) {
    QAccessibleInterface* shown = nullptr;
    SetAccessibleEventSink([&shown](QAccessibleEvent* event) {
        if (event->type() == QAccessible::ObjectShow)
            shown = event->accessibleInterface();
    });
    ConfirmSettings();
    QCoreApplication::sendPostedEvents(); // messages are told once the waiting events are
    SetAccessibleEventSink({});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::Notification);
    EXPECT_EQ(Text(shown), "");
    QAccessibleInterface* bar = shown->parent();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    EXPECT_EQ(bar->parent(), Of(window.get()));
    ASSERT_EQ(bar->childCount(), 1);
    EXPECT_EQ(bar->child(0), shown);
    ASSERT_EQ(shown->childCount(), 1);
    QAccessibleInterface* label = shown->child(0);
    EXPECT_EQ(label->parent(), shown);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(Text(label), "Расставьте корабли на своём поле");
    QAccessibleTextInterface* text = label->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, -1).toStdString(), "Расставьте корабли на своём поле");
    int from = -1;
    int to = -1;
    EXPECT_EQ(text->attributes(3, &from, &to).toStdString(), "language:ru-RU;");
}

TEST_F(AccessibilityTest, ControlsAreNamedByTheirCaptionsWithoutAcceleratorMarks) {
    StartBattle();
    const std::pair<QWidget*, const char*> controls[] = {
        {window->rb4, "Четырехпалубный"},
        {window->rb3, "Трехпалубный"},
        {window->rb2, "Двухпалубный"},
        {window->rb1, "Однопалубный"},
        {window->rbV, "Вертикально"},
        {window->rbG, "Горизонтально"},
        {window->cbF, "Делать первый ход"},
        {window->rbF, "Стратегия 1"},
        {window->rbS, "Стратегия 2"},
        {window->leName, "Ваше имя:"},
        {window->bbOkSet, "OK"},
        {window->bbOK, "Играть"},
        {window->bbRe, "Заново"},
        {window->Auto, "Автоматическая расстановка"},
        {window->lbMes, "Ваш ход!"},
    };
    for (const auto& [control, name] : controls)
        EXPECT_EQ(Text(Of(control)), name) << control->objectName().toStdString();

    const auto itemNames = [](QObject* menu) {
        std::vector<std::string> names;
        QAccessibleInterface* iface = Of(menu);
        for (int i = 0; i < iface->childCount(); ++i)
            if (iface->child(i)->role() != QAccessible::Separator)
                names.push_back(Text(iface->child(i)));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(itemNames(window->menuBar()), (Names{"Игра", "Авторы"}));
    EXPECT_EQ(itemNames(window->N1),
              (Names{"Новая игра", "Загрузить игру", "Сохранить игру", "Выход"}));
    EXPECT_EQ(itemNames(window->N7), (Names{"Информация"}));
}

} // namespace
} // namespace aquastrel::testing
