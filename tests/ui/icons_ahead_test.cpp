// SPDX-License-Identifier: GPL-3.0-or-later
// The icons drawn ahead on another thread are the very icons drawn on the spot: the same sizes,
// and at each size the same format and pixels, as shown enabled and disabled.
#include "ui/icons.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shown {
    QSize size;
    QImage normal;
    QImage disabled;
};

std::vector<Shown> AsShown(const QIcon& icon) {
    std::vector<Shown> shown;
    for (const QSize& size : icon.availableSizes())
        shown.push_back({size, icon.pixmap(size, QIcon::Normal).toImage(),
                         icon.pixmap(size, QIcon::Disabled).toImage()});
    return shown;
}

TEST(IconsAheadTest, DrawEveryPictureAsTheSpotDoes) {
    using Maker = QIcon (*)();
    const Maker makers[] = {aquastrel::SteamshipIcon, aquastrel::SailingShipIcon,
                            aquastrel::CheckMarkGlyph, aquastrel::RetryGlyph};
    std::vector<std::vector<Shown>> onTheSpot;
    for (Maker make : makers)
        onTheSpot.push_back(AsShown(make()));

    aquastrel::DrawIconsAhead().join(); // drawn and finished

    for (std::size_t i = 0; i < std::size(makers); ++i) {
        SCOPED_TRACE(i);
        const std::vector<Shown> ahead = AsShown(makers[i]());
        ASSERT_EQ(ahead.size(), onTheSpot[i].size());
        ASSERT_FALSE(ahead.empty());
        for (std::size_t j = 0; j < ahead.size(); ++j) {
            EXPECT_EQ(ahead[j].size, onTheSpot[i][j].size);
            EXPECT_EQ(ahead[j].normal.format(), onTheSpot[i][j].normal.format());
            EXPECT_TRUE(ahead[j].normal == onTheSpot[i][j].normal);
            EXPECT_TRUE(ahead[j].disabled == onTheSpot[i][j].disabled);
        }
    }
}

} // namespace
