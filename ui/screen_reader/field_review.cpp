// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_reader/field_review.h"

#include "ui/screen_reader/field_accessible.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/state_watch.h"

namespace aquastrel {

TImage* AddFieldReview(TImage* field, TImage* battleField) {
    // Created after the field under the same parent, so it stacks above the field and the parent
    // deletes it. Geometry and names are copied once, here.
    auto* review = new TImage(field->Picture(), field->parentWidget());
    review->setObjectName(field->objectName() + QStringLiteral("Review"));
    review->setGeometry(field->geometry());
    review->setAttribute(Qt::WA_TransparentForMouseEvents);
    review->setAccessibleName(field->accessibleName());
    review->OnFocusCell([review] { AnnounceFocusCell(review); });
    QWidget::setTabOrder(battleField, review);
    SetStandIn(field, review);
    // Shown exactly while the field is out of the keyboard's reach in a battle.
    WatchShownAndEnabled(review, {field, battleField}, [review, field, battleField] {
        const bool shown = !field->isHidden() && !field->isEnabled() && !battleField->isHidden() &&
                           battleField->isEnabled();
        // isHidden() reads the control's own flag, so hiding the whole window changes nothing
        // here. Without this return, a notice that leaves the outcome unchanged would send the
        // accessibility events again.
        if (shown == !review->isHidden())
            return;
        // Visibility changes first: whoever hears the events may ask at once which list is
        // covered.
        review->setVisible(shown);
        ShownStandInChanged(field);
    });
    return review;
}

} // namespace aquastrel
