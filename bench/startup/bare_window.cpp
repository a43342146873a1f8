// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up measurement: a main window of the game window's size with the
// game's two-menu bar in the game's window font, and nothing else, shown and activated the way
// the game's main does it.
#include "ui/battle_window.h"
#include "ui/looks.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setFont(aquastrel::WindowFont());
    QMenu* gameMenu = window.menuBar()->addMenu(QStringLiteral("Игра"));
    gameMenu->addAction(QStringLiteral("Новая игра"));
    gameMenu->addAction(QStringLiteral("Загрузить игру"));
    gameMenu->addSeparator();
    gameMenu->addAction(QStringLiteral("Сохранить игру"));
    gameMenu->addSeparator();
    gameMenu->addAction(QStringLiteral("Выход"));
    window.menuBar()->addMenu(QStringLiteral("Авторы"))->addAction(QStringLiteral("Информация"));
    window.setFixedSize(aquastrel::TfmBattle::ClientWidth,
                        aquastrel::TfmBattle::ClientHeight + window.menuBar()->sizeHint().height());
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
