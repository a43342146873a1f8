// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one window, fmBattle: every control, each under its object name, and the handlers
// that carry the flow of a game. The window holds the one match; the handlers only read and set
// controls and call the match, whose rules live in the core and in the flow (flow/).
#pragma once

#include "flow/match.h"
#include "model/random_source.h"
#include "ui/screen_reader/announcer.h"
#include "ui/widgets/controls.h"
#include "ui/window/dialogs.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace aquastrel {

class TTitleBar;

class TfmBattle : public QMainWindow {
public:
    // The window keeps the dialogs for its whole life; they must outlive it. The clock reseeds
    // the game's random source; an empty one keeps the source's own (the time).
    explicit TfmBattle(IDialogs& dialogs, RandomSource::Clock clock = {},
                       QWidget* parent = nullptr);

    // Client area below the menu bar.
    static constexpr int ClientWidth = 703;
    static constexpr int ClientHeight = 333;

    // The fleet text buffer: nothing, the fleet of the last battle started after placement, or
    // the text of the last fleet file loaded.
    const std::string& FleetText() const { return memo1_; }
    // What the window last said to assistive technology, empty before the first message.
    const QString& LastAnnouncement() const { return announcer_->LastMessage(); }
    // The window's match, for tests and tools that look at its game.
    const TMatch& Match() const { return match_; }

    // Handlers, named after the control and the event.
    void FormActivate();
    void N2Click();
    void NewGame();
    void bbOkSetClick();
    void myFieldMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void bbReClick();
    void AutoClick();
    void bbOKClick();
    void cFieldMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void N3Click();
    void N6Click();
    void N8Click();
    void N9Click();
    // The key that says the last message again, from anywhere in the window: F2, which neither
    // Orca, NVDA nor JAWS takes for itself, nor the game for anything else; with Shift, it goes
    // back through the messages said before, one at a time.
    static constexpr Qt::Key RepeatKey = Qt::Key_F2;
    // Opens the menu, as on GNOME and KDE.
    static constexpr Qt::Key MenuKey = Qt::Key_F10;
    void RepeatLastMessage();
    void RepeatEarlierMessage();

    // The controls, bottom to top within each parent.
    QWidget* client = nullptr;
    QFrame* pnFields = nullptr;
    QLabel* lbName = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* pnLegend = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    TShape* Shape6 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QFrame* Panel1 = nullptr;
    TImage* myField = nullptr;
    QFrame* Panel2 = nullptr;
    TImage* cField = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rb4 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb1 = nullptr;
    QFrame* Panel4 = nullptr;
    QRadioButton* rbV = nullptr;
    QRadioButton* rbG = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbRe = nullptr;
    QPushButton* Auto = nullptr;
    QFrame* pnSet = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* cbF = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QRadioButton* rbF = nullptr;
    QRadioButton* rbS = nullptr;
    QLabel* leNameLabel = nullptr;
    QLineEdit* leName = nullptr;
    QPushButton* bbOkSet = nullptr;
    QFrame* pnMes = nullptr;
    QLabel* lbMes = nullptr;

    // Only where the window draws its own title bar (Wayland).
    TTitleBar* titleBar = nullptr;

    QMenu* N1 = nullptr; // "Игра"
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr; // separator
    QAction* N6 = nullptr;
    QAction* N5 = nullptr; // separator
    QAction* N8 = nullptr;
    QMenu* N7 = nullptr; // "Авторы"
    QAction* N9 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateFieldsPanel();
    void CreatePlacementPanel();
    void CreateSettingsPanel();
    void CreateMessagePanel();
    void CreateMenu();
    void BindEvents();
    void SetUpKeyboardAndNames();
    void CentreOnScreen();
    // Back to the settings panel: placement controls hidden, both fields shown but disabled,
    // and the boards of a new game set up; shared by a new game and loading a fleet file.
    void ClearForNewGame(const TSetupOutcome& boards);

    // Runs one handler's body: a failure shows the error box and ends the handler there; the
    // field pictures are repainted afterwards either way, and what the handler did is told to
    // assistive technology.
    template <typename Body> void Handle(Body&& body);
    // Repaints the cells the step painted and keeps what it did for the announcer.
    template <typename Outcome> void Show(const Outcome& outcome);
    void RepaintCells(const TPaintedCells& painted);
    void ShowError(const char* message);
    void ShowWinner(const QString& text);
    // Hands the focus to the control once the menu whose action runs has closed.
    static void FocusAfterMenu(QWidget* next);

    IDialogs& dialogs_;
    // Before the controls: the field controls show its pictures.
    TMatch match_;
    // Lies over myField in a battle after an automatic placement, showing the same picture.
    TImage* myFieldReview_ = nullptr;
    std::unique_ptr<TAnnouncer> announcer_;
    std::string memo1_;
    bool activated_ = false;
    bool centred_ = false;
};

} // namespace aquastrel
