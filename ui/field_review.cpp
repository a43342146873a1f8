// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_review.h"

#include "ui/controls.h"
#include "ui/field_accessible.h"

#include <QEvent>

namespace aquastrel {

namespace {

// Shows the review exactly while the field is out of the keyboard's reach in a battle.
class ReviewKeeper : public QObject {
public:
    // The keeper is a child of the review, so it goes when the review goes, and Qt then drops its
    // event filters from both fields.
    ReviewKeeper(TImage* review, TImage* field, TImage* battleField)
        : QObject(review)
        , review_(review)
        , field_(field)
        , battleField_(battleField) {
        field->installEventFilter(this);
        battleField->installEventFilter(this);
        // The first state is worked out here, since no event may come until a field changes.
        Apply();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange)
            Apply();
        // Returning false lets the event go on to the field, which still has to handle it.
        return false;
    }

private:
    void Apply() {
        // isHidden() tells a widget's own state, so a window not yet shown does not count as
        // hiding its fields, as it would with isVisible().
        const bool shown = !field_->isHidden() && !field_->isEnabled() &&
                           !battleField_->isHidden() && battleField_->isEnabled();
        review_->setVisible(shown);
    }
    TImage* review_;
    TImage* field_;
    TImage* battleField_;
};

} // namespace

TImage* AddFieldReview(TImage* field, TImage* battleField) {
    auto* review = new TImage(field->Picture(), field->parentWidget());
    review->setObjectName(field->objectName() + QStringLiteral("Review"));
    review->setGeometry(field->geometry());
    // Mouse events pass through to whatever lies beneath the review.
    review->setAttribute(Qt::WA_TransparentForMouseEvents);
    review->setAccessibleName(field->accessibleName());
    review->OnFocusCell([review] { AnnounceFocusCell(review); });
    QWidget::setTabOrder(battleField, review);
    new ReviewKeeper(review, field, battleField);
    return review;
}

} // namespace aquastrel
