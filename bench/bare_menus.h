// SPDX-License-Identifier: GPL-3.0-or-later
// The baselines' stand-in for the game's menu bar: the same two menus and items in the game's
// window font, so that a bare window measures what the game's own menu costs.
#pragma once

#include "ui/widgets/looks.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace aquastrel {

inline void AddGameMenus(QMainWindow& window) {
    window.setFont(WindowFont());
    QMenu* gameMenu = window.menuBar()->addMenu(QStringLiteral("Игра"));
    gameMenu->addAction(QStringLiteral("Новая игра"));
    gameMenu->addAction(QStringLiteral("Загрузить игру"));
    gameMenu->addSeparator();
    gameMenu->addAction(QStringLiteral("Сохранить игру"));
    gameMenu->addSeparator();
    gameMenu->addAction(QStringLiteral("Выход"));
    window.menuBar()->addMenu(QStringLiteral("Авторы"))->addAction(QStringLiteral("Информация"));
}

} // namespace aquastrel
