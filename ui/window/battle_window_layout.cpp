// SPDX-License-Identifier: GPL-3.0-or-later
// Building the window: every control at its place, with its caption, font and initial state.
#include "ui/screen_reader/field_accessible.h"
#include "ui/screen_reader/field_review.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/looks.h"
#include "ui/widgets/name_validator.h"
#include "ui/widgets/radio_choice.h"
#include "ui/widgets/state_watch.h"
#include "ui/widgets/title_bar.h"
#include "ui/window/battle_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include <utility>
#include <vector>

namespace aquastrel {

namespace {

template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect at,
                  const QFont& font) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setFont(font);
    label->setGeometry(at);
    return label;
}

// A label that sizes itself to its text, keeping its top-left corner.
QLabel* MakeAutoSizeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                          const QFont& font) {
    auto* label = MakeLabel(parent, name, text, QRect(at, QSize(1, 1)), font);
    label->adjustSize();
    return label;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text, QRect at,
                        const QFont& font) {
    auto* button = Named(new QRadioButton(text, parent), name);
    button->setFont(font);
    button->setGeometry(at);
    // Fallback fonts run wider than "MS Sans Serif": widen rather than clip the caption.
    if (!text.isEmpty())
        button->resize(std::max(at.width(), button->sizeHint().width()), at.height());
    return button;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* button = Named(new QPushButton(text, parent), name);
    button->setGeometry(at);
    // Enter on a focused push button presses that button.
    button->setAutoDefault(true);
    return button;
}

// Toolkit siblings alone are not enough: its automatic exclusivity also reaches radio buttons of
// nested panels, so each choice gets a group of its own.
void ExclusiveChoice(QWidget* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (QRadioButton* button : buttons)
        group->addButton(button);
}

// Keeps one Tab stop per choice of the placement panel: the checked button, or the first
// enabled one when the checked size has run out (the toolkit would then skip the whole choice);
// none at all while the settings panel lies over the placement panel.
void KeepTabStops(QWidget* cover, const std::vector<std::vector<QRadioButton*>>& choices) {
    std::vector<QWidget*> watched{cover};
    for (const auto& choice : choices)
        watched.insert(watched.end(), choice.begin(), choice.end());
    const auto apply = [cover, choices] {
        const bool covered = !cover->isHidden();
        for (const auto& choice : choices) {
            QRadioButton* stop = nullptr;
            for (QRadioButton* button : choice)
                if (button->isChecked() && button->isEnabled())
                    stop = button;
            for (QRadioButton* button : choice)
                if (!stop && button->isEnabled())
                    stop = button;
            for (QRadioButton* button : choice)
                button->setFocusPolicy(covered          ? Qt::NoFocus
                                       : button == stop ? Qt::StrongFocus
                                                        : Qt::ClickFocus);
        }
    };
    QObject* watch = WatchShownAndEnabled(cover, watched, apply);
    for (const auto& choice : choices)
        for (QRadioButton* button : choice)
            QObject::connect(button, &QAbstractButton::toggled, watch, apply);
}

QFrame* MakeNamedPanel(QWidget* parent, const char* name, QRect at, Bevel bevel, QColor colour) {
    return Named(MakePanel(parent, at.x(), at.y(), at.width(), at.height(), bevel, colour), name);
}

} // namespace

TfmBattle::TfmBattle(IDialogs& dialogs, RandomSource::Clock clock, QWidget* parent)
    : QMainWindow(parent)
    , dialogs_(dialogs)
    , match_(std::move(clock)) {
    // Before any control is made, so that the fields are never seen without their cells.
    InstallFieldAccessibility();
    // Every text of the window is Russian: the program says so to assistive technology (the
    // application's locale), whatever the desktop's language.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    setObjectName(QStringLiteral("fmBattle"));
    setWindowTitle(ProgramTitle);
    setWindowIcon(SteamshipIcon());
    // Title, system menu, minimise and close: no maximise button. Where the toolkit would draw
    // the title bar itself, offering maximise all the same, the window draws its own.
    const Qt::WindowFlags buttons = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (TTitleBar::Needed())
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | buttons |
                       Qt::MSWindowsFixedSizeDialogHint);
    setFont(WindowFont());
    // The menu bar keeps the desktop's colours; the pale green begins below it.

    CreateMenu();
    client = Named(new QWidget(this), "client");
    client->setFixedSize(ClientWidth, ClientHeight);
    SetBackground(client, PaleGreen);
    if (TTitleBar::Needed()) {
        // A Wayland compositor may maximise the window, make it full screen or resize it,
        // whatever size it was told, and ends the connection when the window does not take
        // the size it configured: the window takes any size from its designed one up and keeps
        // the client at its designed size in the middle.
        auto* room = new QWidget(this);
        auto* centre = new QGridLayout(room);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(client, 0, 0, Qt::AlignCenter);
        setCentralWidget(room);
    } else {
        setCentralWidget(client);
    }

    // Direct children, bottom to top: pnFields, pnSet, pnMes (Memo1 is a byte buffer).
    CreateFieldsPanel();
    CreateSettingsPanel();
    CreateMessagePanel();
    BindEvents();
    SetUpKeyboardAndNames();
    announcer_ = std::make_unique<TAnnouncer>(this, myField, cField);

    if (TTitleBar::Needed()) {
        titleBar = new TTitleBar(this, buttons);
        setContentsMargins(0, titleBar->height(), 0, 0);
        layout()->setSizeConstraint(QLayout::SetMinimumSize);
    } else {
        // Every window manager is told the one size, the smallest and the largest: the client's
        // and the menu bar's height as the layout gives it (on Windows more than the bar's own
        // size hint).
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void TfmBattle::CreateMenu() {
    N1 = menuBar()->addMenu(QStringLiteral("Игра"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("Новая игра"));
    N3 = N1->addAction(QStringLiteral("Загрузить игру"));
    N4 = N1->addSeparator();
    N6 = N1->addAction(QStringLiteral("Сохранить игру"));
    N5 = N1->addSeparator();
    N8 = N1->addAction(QStringLiteral("Выход"));
    N7 = menuBar()->addMenu(QStringLiteral("Авторы"));
    N7->setObjectName(QStringLiteral("N7"));
    N9 = N7->addAction(QStringLiteral("Информация"));
    const std::pair<QAction*, const char*> names[] = {
        {N2, "N2"}, {N3, "N3"}, {N4, "N4"}, {N6, "N6"}, {N5, "N5"}, {N8, "N8"}, {N9, "N9"}};
    for (const auto& [action, name] : names)
        action->setObjectName(QString::fromLatin1(name));
}

void TfmBattle::CreateFieldsPanel() {
    pnFields = MakeNamedPanel(client, "pnFields", QRect(7, 7, 689, 325), Bevel::None, PaleGreen);

    lbName = MakeAutoSizeLabel(pnFields, "lbName", QStringLiteral("Игрок1"), QPoint(89, 3),
                               HeadingFont());
    Label3 = MakeLabel(pnFields, "Label3", QStringLiteral("Компьютер"), QRect(531, 3, 97, 20),
                       HeadingFont());

    pnLegend =
        MakeNamedPanel(pnFields, "pnLegend", QRect(310, 107, 97, 97), Bevel::Raised, PaleGreen);
    Shape3 = Named(new TShape(WaterSample, pnLegend), "Shape3");
    Shape3->setGeometry(16, 13, 20, 20);
    Shape4 = Named(new TShape(Teal, pnLegend), "Shape4");
    Shape4->setGeometry(23, 20, 6, 6);
    Shape5 = Named(new TShape(Qt::white, pnLegend), "Shape5");
    Shape5->setGeometry(16, 40, 20, 20);
    Shape6 = Named(new TShape(Qt::white, pnLegend), "Shape6");
    Shape6->setGeometry(16, 67, 20, 20);
    StaticText1 = MakeLabel(pnLegend, "StaticText1", QStringLiteral("Мимо"), QRect(48, 17, 33, 17),
                            WindowFont());
    StaticText2 = MakeLabel(pnLegend, "StaticText2", QStringLiteral("Ранен"), QRect(48, 43, 35, 17),
                            WindowFont());
    StaticText3 = MakeLabel(pnLegend, "StaticText3", QStringLiteral("Убит"), QRect(48, 70, 29, 17),
                            WindowFont());
    pnLegend->hide();

    Panel1 = MakeNamedPanel(pnFields, "Panel1", QRect(8, 35, 225, 225), Bevel::Lowered, FrameBlack);
    myField = Named(new TImage(match_.State().myField, Panel1), "myField");
    myField->setGeometry(7, 7, MyFieldWidth, MyFieldHeight);
    myField->setEnabled(false);

    Panel2 =
        MakeNamedPanel(pnFields, "Panel2", QRect(464, 35, 225, 225), Bevel::Lowered, FrameBlack);
    cField = Named(new TImage(match_.State().cField, Panel2), "cField");
    cField->setGeometry(7, 8, CFieldWidth, CFieldHeight);
    cField->setCursor(Qt::CrossCursor);
    cField->setEnabled(false);

    CreatePlacementPanel();

    bbOK = MakeButton(pnFields, "bbOK", QStringLiteral("Играть"), QRect(8, 273, 116, 20));
    bbOK->setIcon(CheckMarkGlyph());
    bbOK->hide();
    bbOK->setEnabled(false);
    bbRe = MakeButton(pnFields, "bbRe", QStringLiteral("&Заново"), QRect(130, 273, 103, 20));
    bbRe->setIcon(RetryGlyph());
    bbRe->hide();
    Auto = MakeButton(pnFields, "Auto", QStringLiteral("Автоматическая расстановка"),
                      QRect(8, 299, 225, 20));
    Auto->hide();
}

void TfmBattle::CreatePlacementPanel() {
    Panel3 = MakeNamedPanel(pnFields, "Panel3", QRect(240, 5, 217, 256), Bevel::Raised, PaleGreen);
    Label1 = MakeLabel(Panel3, "Label1", QStringLiteral("Разместить корабль:"),
                       QRect(16, 10, 182, 20), HeadingFont());
    RadioGroup1 = Named(new QGroupBox(Panel3), "RadioGroup1");
    RadioGroup1->setGeometry(16, 35, 185, 206);
    // From the top: four, two, three, one deck; the four siblings are one exclusive choice.
    rb4 = MakeRadio(Panel3, "rb4", QStringLiteral("Четырехпалубный"), QRect(32, 58, 145, 17),
                    OptionFont());
    rb2 = MakeRadio(Panel3, "rb2", QStringLiteral("Двухпалубный"), QRect(32, 81, 113, 17),
                    OptionFont());
    rb3 = MakeRadio(Panel3, "rb3", QStringLiteral("Трехпалубный"), QRect(32, 106, 129, 17),
                    OptionFont());
    rb1 = MakeRadio(Panel3, "rb1", QStringLiteral("Однопалубный"), QRect(32, 129, 121, 17),
                    OptionFont());
    rb4->setChecked(true);
    ExclusiveChoice(Panel3, {rb4, rb2, rb3, rb1});

    Panel4 = MakeNamedPanel(Panel3, "Panel4", QRect(24, 150, 169, 79), Bevel::None, PaleGreen);
    rbV = MakeRadio(Panel4, "rbV", QString(), QRect(16, 33, 17, 17), WindowFont());
    rbG = MakeRadio(Panel4, "rbG", QString(), QRect(72, 33, 17, 17), WindowFont());
    rbV->setChecked(true);
    ExclusiveChoice(Panel4, {rbV, rbG});
    Shape1 = Named(new TShape(Teal, Panel4), "Shape1");
    Shape1->setGeometry(40, 10, 17, 65);
    Shape2 = Named(new TShape(Teal, Panel4), "Shape2");
    Shape2->setGeometry(96, 33, 65, 17);
}

void TfmBattle::CreateSettingsPanel() {
    pnSet = MakeNamedPanel(client, "pnSet", QRect(246, 11, 217, 256), Bevel::Raised, PaleGreen);
    Label2 = MakeLabel(pnSet, "Label2", QStringLiteral("Настройки"), QRect(64, 16, 92, 20),
                       HeadingFont());
    cbF = Named(new QCheckBox(QStringLiteral("Делать первый ход"), pnSet), "cbF");
    cbF->setFont(SmallFont());
    cbF->setGeometry(16, 56, 129, 17);
    cbF->setChecked(true);
    RadioGroup2 = Named(new QGroupBox(QStringLiteral(" Выбор стратегии "), pnSet), "RadioGroup2");
    RadioGroup2->setFont(SmallFont());
    RadioGroup2->setGeometry(16, 80, 129, 81);
    rbF = MakeRadio(pnSet, "rbF", QStringLiteral("Стратегия 1"), QRect(24, 104, 105, 17),
                    OptionFont());
    rbS = MakeRadio(pnSet, "rbS", QStringLiteral("Стратегия 2"), QRect(24, 128, 105, 17),
                    OptionFont());
    rbF->setChecked(true);
    ExclusiveChoice(pnSet, {rbF, rbS});
    leNameLabel = MakeLabel(pnSet, "leNameLabel", QStringLiteral("Ваше имя:"),
                            QRect(16, 184 - 3 - 13, 53, 13), SmallFont());
    // The label sizes itself when the text needs more room than its nominal width.
    leNameLabel->resize(std::max(53, leNameLabel->sizeHint().width()), 13);
    leName = Named(new QLineEdit(QStringLiteral("Игрок1"), pnSet), "leName");
    leName->setFont(SmallFont());
    leName->setGeometry(16, 184, 153, 24);
    // No longer than the heading shows up to the middle panels, which cover the rest of it.
    const int nameRoom = std::min(Panel3->x(), pnSet->x() - pnFields->x()) - lbName->x();
    leName->setValidator(new TNameValidator(lbName, nameRoom, leName));
    bbOkSet = MakeButton(pnSet, "bbOkSet", QStringLiteral("OK"), QRect(56, 224, 105, 25));
    bbOkSet->setIcon(CheckMarkGlyph());
}

void TfmBattle::CreateMessagePanel() {
    pnMes = MakeNamedPanel(client, "pnMes", QRect(472, 286, 105, 33), Bevel::Raised, PaleGreen);
    lbMes = MakeAutoSizeLabel(pnMes, "lbMes", QString(), QPoint(17, 7), HeadingFont());
    pnMes->hide();
}

void TfmBattle::BindEvents() {
    myField->OnMouseDown([this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        myFieldMouseDown(button, shift, x, y);
    });
    cField->OnMouseUp([this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        cFieldMouseUp(button, shift, x, y);
    });
    connect(bbOkSet, &QPushButton::clicked, this, [this] { bbOkSetClick(); });
    connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    connect(bbRe, &QPushButton::clicked, this, [this] { bbReClick(); });
    connect(Auto, &QPushButton::clicked, this, [this] { AutoClick(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(N9, &QAction::triggered, this, [this] { N9Click(); });
    auto* repeat = new QShortcut(QKeySequence(RepeatKey), this);
    connect(repeat, &QShortcut::activated, this, [this] { RepeatLastMessage(); });
    auto* earlier = new QShortcut(QKeySequence(Qt::SHIFT | RepeatKey), this);
    connect(earlier, &QShortcut::activated, this, [this] { RepeatEarlierMessage(); });
    // F10 opens the first menu with its first item chosen, as on GNOME and KDE.
    auto* menuKey = new QShortcut(QKeySequence(MenuKey), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        menuBar()->setActiveAction(N1->menuAction());
        N1->setActiveAction(N2);
    });
}

// Tab follows the stages: the settings, the player's field, the placement choices, the
// computer's field, then the buttons below the fields; hidden and disabled controls are skipped.
// Controls whose picture speaks for them get names for assistive technology.
void TfmBattle::SetUpKeyboardAndNames() {
    QWidget* const order[] = {cbF, rbF, rbS, leName, bbOkSet, myField, rb4,  rb2,
                              rb3, rb1, rbV, rbG,    cField,  bbOK,    bbRe, Auto};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    myField->setAccessibleName(QStringLiteral("Ваше поле"));
    cField->setAccessibleName(QStringLiteral("Поле компьютера"));
    rbV->setAccessibleName(QStringLiteral("Вертикально"));
    rbG->setAccessibleName(QStringLiteral("Горизонтально"));
    leNameLabel->setBuddy(leName);
    myFieldReview_ = AddFieldReview(myField, cField);
    KeepTabStops(pnSet, {{rb4, rb2, rb3, rb1}, {rbV, rbG}});
    for (const std::vector<QRadioButton*>& choice :
         {std::vector<QRadioButton*>{rbF, rbS}, {rb4, rb2, rb3, rb1}, {rbV, rbG}})
        ArrowsWalkChoice(choice);
}

void TfmBattle::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    MoveToScreenCentre(this, screen, frameGeometry().size());
}

} // namespace aquastrel
