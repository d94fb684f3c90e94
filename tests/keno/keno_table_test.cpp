// The table as a whole: what an old table leaves behind when the player goes
// home during a draw, a paytable resource the table must refuse, and a deal the
// wallet cannot cover.
#include <filesystem>
#include <fstream>

#include "KenoTestSupport.h"
#include "platform/Assets.h"

namespace {
namespace fs = std::filesystem;

// The home button in the middle of a winning draw, then the table again at once:
// nothing of the first table (its hints, ball sounds, settlement, confetti call,
// routing) reaches the second, though both are the scene "keno".
TEST_F(KenoTest, NothingOfATableLeftDuringADrawReachesTheTableOpenedAfterIt) {
    RecordingAudio audio;
    engine::SetAudioBackend(&audio);
    engine::Settings::SetFloat("gameCoins", 100);
    Open();
    const auto drawn = PredictDraw();
    // Card A catches all of its 10 marks, the last ball among them: the old
    // table would pay, award the bonus and start free rounds.
    MarkCard(0, std::vector<int>(drawn.begin() + 10, drawn.end()));
    T().SetSelectedCard(1);
    Deal();
    Run(2.0);  // a few balls down, most still to fall
    ASSERT_FALSE(Rounds().isGameReadyToStart);
    T().gameObject()->GetComponent<ButtonManager>()->onLobbyPressed();
    Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
    engine::SceneManager::LoadScene("keno");
    Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "keno");
    EXPECT_EQ(GameManager::Credits(), 10000 - 100) << "the new table reads the wallet the old one charged";
    Run(1.0);  // the opening's own taps sound as the cards are quick-picked
    const double opened = engine::Time::time;
    // The round cut short is settled once, by the table that opened next (the
    // lobby was left before it started): ten of ten with the last ball, so its
    // win went to the pot and was paid doubled.
    const std::int64_t credits = GameManager::Credits();
    EXPECT_EQ(credits, 10000 - 100 + 25 * 2 * ReadPaysFromResource().at(10).at(10));

    Run(20.0);
    EXPECT_EQ(audio.CountSince(opened, "Sounds/ballHit"), 0);
    EXPECT_EQ(audio.CountSince(opened, "Sounds/Selected_Number"), 0);
    EXPECT_EQ(audio.CountSince(opened, "Sounds/win3"), 0);
    EXPECT_EQ(TextOf("hintText"), "SELECT A CARD & MARK NUMBERS.");
    EXPECT_EQ(GameManager::Credits(), credits) << "the old settlement paid into the new table";
    EXPECT_EQ(T().freeSpins, 0);
    EXPECT_EQ(TextOf("spinActivetext"), "HOLD FOR AUTO");
    EXPECT_TRUE(Rounds().isGameReadyToStart);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(TextOf("cardsHitList[" + std::to_string(c) + "]"), "0") << c;
    EXPECT_FALSE(Find("alert")->activeSelf());
}

struct BrokenPaytable {
    const char* name;
    std::string text;  // empty: no resource at all
    const char* logged;
};

std::string ShippedPaytable() {
    std::ifstream in(std::string(AMBER_ASSETS_DIR) + "/paytable.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped resource with entry k's "win" string replaced.
std::string WithWin(int k, const std::string& win) {
    auto root = nlohmann::json::parse(ShippedPaytable());
    root["data"][k]["win"] = win;
    return root.dump();
}

class BrokenPaytableTest : public KenoTest, public ::testing::WithParamInterface<BrokenPaytable> {
protected:
    fs::path dir = fs::temp_directory_path() / ("amber-keno-paytable-" + std::to_string(::getpid()));
    void SetUp() override {
        KenoTest::SetUp();
        fs::create_directories(dir);
        std::ofstream(dir / "paytable.json") << GetParam().text;
        engine::Assets::AddSearchPath(dir.string(), true);
    }
    void TearDown() override {
        engine::Assets::ResetSearchPaths();
        fs::remove_all(dir);
        KenoTest::TearDown();
    }
};

// The table opens, says why it is closed, and takes no stake by any way in.
TEST_P(BrokenPaytableTest, IsRefusedWhenTheTableOpensAndNothingIsCharged) {
    engine::Settings::SetFloat("gameCoins", 50);
    Open();
    bool errorLine = false;
    for (const auto& line : engine::Log::Captured())
        if (line.level == engine::LogLevel::Error && line.text.rfind("paytable refused: ", 0) == 0 &&
            line.text.find(GetParam().logged) != std::string::npos)
            errorLine = true;
    EXPECT_TRUE(errorLine) << "no error line naming the fault";
    EXPECT_TRUE(Find("alert")->activeSelf());
    EXPECT_EQ(TextOf("alerttext"), "This table is closed: its paytable could not be read. Please come back later.");
    EXPECT_FALSE(T().CanPlay());

    int starts = 0;
    EventManager::Game::OnGameStart.Register(&starts, [&starts] { ++starts; });
    const std::int64_t credits = GameManager::Credits();
    auto* bar = T().gameObject()->GetComponent<ButtonManager>();
    Deal();
    bar->OnBetMaxPressed();  // bet max deals too
    T().StartAutoSpin();
    Run(10);
    EventManager::Game::OnGameStart.Remove(&starts);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(GameManager::Credits(), credits);
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, 50.0f);
    EXPECT_FALSE(Find("startButton")->GetComponent<engine::Button>()->interactable);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPaytableTest,
                         ::testing::Values(BrokenPaytable{"NotJson", "hits 3,4,5 win 1,10,100", "not JSON"},
                                           BrokenPaytable{
                                               "EightEntries",
                                               "{\"data\":[{\"hits\":\"1,2\",\"win\":\"1,3\"},{},{},{},{},{},{},{}]}",
                                               "\"data\" has 8 entries, 9 are needed"},
                                           BrokenPaytable{"UnequalLength", WithWin(3, "2,12"), "entry 3 (5 marks)"},
                                           BrokenPaytable{"NonNumeric", WithWin(8, "10,175,1600,5000,lots"),
                                                          "\"win\" item \"lots\" is not a whole number"},
                                           BrokenPaytable{"Empty", "", "paytable refused: "}),
                         [](const auto& info) { return std::string(info.param.name); });

// A deal the wallet cannot cover during auto-play: the store opens, auto-play
// stops, the buttons come back, and nothing is charged.
TEST_F(KenoTest, ShortCashOpensTheStoreAndStopsAutoPlay) {
    engine::Settings::SetFloat("gameCoins", 1.5f);  // four cards at 0.25 need 1.00 a round
    Open();
    T().StartAutoSpin();
    while (!Rounds().isGameReadyToStart) Step();  // one round: 1.50 -> 0.50 plus its win, if any
    const std::int64_t left = GameManager::Credits();
    ASSERT_LT(left, 100) << "this seed won enough for a second round; pick another";
    EXPECT_EQ(TextOf("spinActivetext"), "AUTO ACTIVE");
    Run(1.6);  // the next auto round is due 1.5 s after settlement
    EXPECT_TRUE(Find("store")->activeSelf());
    EXPECT_FALSE(T().isAutoSpin);
    EXPECT_EQ(TextOf("spinActivetext"), "HOLD FOR AUTO");
    EXPECT_TRUE(Find("homeButton")->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(GameManager::Credits(), left);
    Run(5);
    EXPECT_TRUE(Rounds().isGameReadyToStart) << "no round started";
}

}  // namespace
