// A balance at the top of the credit range (a hand-edited or overflowed store):
// a win must not wrap the credits round to a negative balance.
#include <gtest/gtest.h>

#include <limits>

#include "core/CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "table/UIManager.h"

using engine::GameObject;
using engine::Settings;

namespace {

constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();

TEST_F(GameTest, WinsOnCreditsAtTheTopOfTheRangeStayAtTheTop) {
    Settings::SetFloat("gameCoins", 1e30f);
    LoadScene("keno", [] {
        BuildGameStateManager();
        BuildTablePresentation(nullptr);
        GameObject::Create("round")->AddComponent<GameManager>();
    });
    Frames(1);
    struct Case {
        std::int64_t before, win, after;
    };
    const Case cases[] = {
        {kTop, 1, kTop},    {kTop - 100, 5000, kTop},    {kTop - 100, 100, kTop}, {kTop - 100, 99, kTop - 1},
        {1000, 2500, 3500}, {kBottom + 5, -10, kBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        GameManager::Credits(c.before);
        GameManager::Instance()->AddWinAmount(c.win);
        EXPECT_EQ(GameManager::Credits(), c.after);
        EXPECT_GE(GameStateManager::Instance()->gameCoins * (c.after < 0 ? -1.0f : 1.0f), 0.0f);
    }
}

}  // namespace
