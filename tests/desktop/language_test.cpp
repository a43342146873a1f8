// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own texts speak Russian whatever the desktop's language (the suite runs this
// under LANG=C and LANG=ru_RU.UTF-8): the file dialog the game opens and the name field's
// context menu; the game's own captions stay as they are.
#include "tests/ui/window_fixture.h"
#include "ui/window/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

namespace aquastrel::testing {
namespace {

bool HasLatinLetters(const QString& text) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

// The texts a player reads in a dialog: its buttons, labels and tool tips.
QStringList TextsOf(const QWidget* dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            texts << button->text() << button->toolTip();
    }
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts << label->text();
    }
    // The list of files: its column headings and what it says of each entry.
    for (const QTreeView* list : dialog->findChildren<QTreeView*>()) {
        const QAbstractItemModel* model = list->model();
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
        const QModelIndex folder = list->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row)
            texts << model->index(row, 2, folder).data().toString();
    }
    texts.removeAll(QString());
    return texts;
}

class LanguageTest : public WindowTest {
protected:
    void BeforeWindow() override { SetUpDesktop(); }
};

TEST_F(LanguageTest, TheFileDialogsSpeakRussian) {
    QtDialogs real(window.get());
    // The dialogs open in the working folder: a folder in it shows its type in the list.
    ASSERT_TRUE(QDir(Scratch(QString())).mkdir(QStringLiteral("флот")));
    for (const bool saving : {true, false}) {
        QStringList texts;
        QTimer::singleShot(0, [&texts] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
            QTest::qWait(300); // the dialog fills its buttons and its list as it settles
            texts = TextsOf(dialog);
            qobject_cast<QFileDialog*>(dialog)->reject();
        });
        const std::optional<QString> chosen = saving ? real.SaveFile() : real.OpenFile();
        EXPECT_FALSE(chosen.has_value());
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts)
            EXPECT_FALSE(HasLatinLetters(text)) << text.toStdString();
        const QString action = saving ? QStringLiteral("&Сохранить") : QStringLiteral("&Открыть");
        EXPECT_TRUE(texts.contains(action)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Папка"))) << texts.join(u'|').toStdString();
    }
}

TEST_F(LanguageTest, TheNameFieldsMenuSpeaksRussianAndTheGamesCaptionsStay) {
    std::unique_ptr<QMenu> menu(window->leName->createStandardContextMenu());
    int items = 0;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++items;
        // The shortcut after the tab names keys, as on every desktop: "Ctrl+Z".
        const QString text = action->text().section(u'\t', 0, 0);
        EXPECT_FALSE(HasLatinLetters(text)) << action->text().toStdString();
    }
    EXPECT_GT(items, 3);
    EXPECT_EQ(window->bbOkSet->text(), QStringLiteral("OK"));
}

} // namespace
} // namespace aquastrel::testing
