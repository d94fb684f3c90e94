/*
 * Tests the table half of the poker game: the player's hand, the presentation that draws it, and
 * the registries that find both. Most tests call Open, which loads a small scene with a debug deck
 * of eight known cards, then raise events as the round controller would and read the hand, the
 * labels or the sprites. RecordingPresentation stores what the hand sends instead of animating it,
 * so tests of the dealing call AnimateCardDealing or raise OnDealAnimComplete themselves. Work put
 * off to the end of a frame shows only after Frames, which is why many checks come in pairs,
 * before and after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PokerTestScene.h"
#include "core/AudioController.h"
#include "core/CoreTestSupport.h"
#include "core/GameStateManager.h"
#include "platform/Widgets.h"
#include "table/CoinsDenominations.h"
#include "table/DebugObject.h"
#include "table/ObjectReferences.h"
#include "table/PlayerHand.h"
#include "table/UIManager.h"

using engine::GameObject;
using engine::Settings;
using H = PokerHands::Hands;
using V = CurrentGameType;

namespace {

// Steps three characters per card, two for the name and one for the space, so "Ah Kd" is read at 0
// and 3. The last card needs no trailing space. A joker is the single letter X but still takes
// three places, so a card after it needs two spaces between.
std::vector<std::optional<Card>> Hand(const std::string& text) {
    std::vector<std::optional<Card>> cards;
    for (std::size_t i = 0; i < text.size(); i += 3)
        cards.push_back(Card::Parse(text.substr(i, text[i] == 'X' ? 1 : 2)));
    return cards;
}

// What the hand gives the presentation, frame by frame.
class RecordingPresentation : public UIManager {
public:
    struct Call {
        std::vector<std::optional<Card>> cards;
        std::vector<bool> dealt;
    };
    std::vector<Call> calls;
    void UpdateCards(std::span<const std::optional<Card>> cards, std::span<const bool> dealt) override {
        // Spans only view the caller's storage, so both are copied; otherwise an earlier call
        // would change when the hand deals again.
        calls.push_back({{cards.begin(), cards.end()}, {dealt.begin(), dealt.end()}});
    }
};

// The table's presentation, the player's hand and a debug deck of eight known
// cards (dealt in this order every round), the wallet on the given variant.
class PokerUiTest : public GameTest {
protected:
    RecordingPresentation* ui = nullptr;
    PlayerHand* hand = nullptr;

    // The coin index is stored before the scene loads so that the table starts with that coin. The
    // variant can only be set afterwards, as the wallet is created by the scene itself.
    void Open(V variant = V::kJacksOrBetter, int coinIndex = 2) {
        Settings::SetInt("defaultCoins", coinIndex);
        LoadScene("poker", [] {
            BuildGameStateManager();
            BuildAudioController();
            auto* debug = GameObject::Create("debugObject")->AddComponent<DebugObject>();
            for (const auto& c : Hand("Ah Kd 7c 2s Jh As Ad 5c")) {
                debug->debugCardRanks.push_back(c->rank());
                debug->debugCardSuits.push_back(c->suit());
            }
            BuildTablePresentation<RecordingPresentation>(nullptr);
            GameObject::Create("playerHand")->AddComponent<PlayerHand>();
        });
        GameStateManager::Instance()->gameType = variant;  // before the deck's first use
        // The static_cast holds because the scene just loaded builds its presentation as a
        // RecordingPresentation.
        ui = static_cast<RecordingPresentation*>(UIManager::Instance());
        hand = ObjectReferences::playerHand.get();
    }
    static std::string Sprite(int i) { return Display(i)->sprite; }
    static engine::Image* Display(int i) {
        return engine::Engine::Find("cardDisplays[" + std::to_string(i) + "]")->GetComponent<engine::Image>();
    }
    // Find has to return hidden objects as well, since the tests ask this about labels they expect
    // to be inactive. The object must exist, as the result is used without a null check.
    static bool Active(const std::string& name) { return engine::Engine::Find(name)->activeSelf(); }
    static std::string Text(const std::string& name) {
        return engine::Engine::Find(name)->GetComponent<engine::Text>()->text;
    }
    std::vector<std::optional<Card>> Cards() const { return {hand->currentHand.begin(), hand->currentHand.end()}; }
};

// ---- player hand ----------------------------------------------------------------

TEST_F(PokerUiTest, ARedealReplacesOnlyTheCardsNotHeldInOrderAndHandsThemOnAtTheEndOfTheFrame) {
    // The first redeal uses cards 0 to 4 of the debug deck. With 1 and 3 held, the second puts As,
    // Ad and 5c into positions 0, 2 and 4, so the deck index goes from 5 to 8 and the two aces
    // make the pair.
    Open();
    EventManager::Game::OnRedeal.Raise();
    EXPECT_EQ(Cards(), Hand("Ah Kd 7c 2s Jh"));
    Frames(1);
    ASSERT_EQ(ui->calls.size(), 1u);
    EXPECT_EQ(ui->calls[0].dealt, std::vector<bool>(5, true));

    EventManager::Card::OnCardHeld.Raise(1);
    EventManager::Card::OnCardHeld.Raise(3);
    EventManager::Game::OnRedeal.Raise();
    EXPECT_EQ(Deck::Instance().currentIndex, 8);  // three more cards, no more
    EXPECT_EQ(Cards(), Hand("As Kd Ad 2s 5c"));
    // The value follows the new cards at once; the presentation only at the frame's end.
    EXPECT_EQ(hand->handValue, H::JACKSORBETTER);
    EXPECT_EQ(ui->calls.size(), 1u);
    Frames(1);
    ASSERT_EQ(ui->calls.size(), 2u);
    // True marks a position that received a new card, so the held positions 1 and 3 read false.
    EXPECT_EQ(ui->calls[1].dealt, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(ui->calls[1].cards, Hand("As Kd Ad 2s 5c"));

    // Holds carry over to the next redeal.
    EventManager::Game::OnRedeal.Raise();
    EXPECT_EQ(Cards()[1], Card::Parse("Kd"));
    EXPECT_EQ(Cards()[3], Card::Parse("2s"));
}

TEST_F(PokerUiTest, HoldFlagsToggleAndAreClearedOnlyByReenabling) {
    Open();
    EventManager::Game::OnRedeal.Raise();
    // Each event flips one flag: position 4 is raised once and ends held, position 2 twice and
    // ends free.
    EventManager::Card::OnCardHeld.Raise(4);
    EventManager::Card::OnCardHeld.Raise(2);
    EventManager::Card::OnCardHeld.Raise(2);
    EXPECT_TRUE(hand->IsCardHeld(4));
    EXPECT_FALSE(hand->IsCardHeld(2));

    // A round start alone changes neither cards nor holds. In the playable scenes it is
    // PokerTestDriver that clears and deals, and this scene has none.
    EventManager::Game::OnGameStart.Raise();
    EXPECT_TRUE(hand->IsCardHeld(4));
    EXPECT_EQ(Cards(), Hand("Ah Kd 7c 2s Jh"));

    // Positions outside the hand are refused rather than written past its end.
    EventManager::Card::OnCardHeld.Raise(5);
    EventManager::Card::OnCardHeld.Raise(-1);
    EXPECT_EQ(LogCount("Hold of card 5 ignored: positions are 0 to 4"), 1);
    EXPECT_FALSE(hand->IsCardHeld(5));
    EXPECT_FALSE(hand->IsCardHeld(-1));

    // Re-enabling resets the whole hand: the holds are dropped and all five positions become empty
    // optionals.
    hand->SetEnabled(false);
    hand->SetEnabled(true);
    EXPECT_FALSE(hand->IsCardHeld(4));
    EXPECT_EQ(Cards(), std::vector<std::optional<Card>>(5));
    // Registered once again, not twice: one toggle holds.
    EventManager::Card::OnCardHeld.Raise(0);
    EXPECT_TRUE(hand->IsCardHeld(0));
}

TEST_F(PokerUiTest, AHandWithAnEmptySlotValuesAsNothingInsteadOfItsLastValue) {
    Open();
    // The starting value is the highest hand, so the NOTHING checked below can only come from a
    // real evaluation.
    EXPECT_EQ(hand->handValue, H::ROYALFLUSH);  // before the first evaluation
    // A hold before any card is down keeps position 0 empty through the redeal.
    EventManager::Card::OnCardHeld.Raise(0);
    EventManager::Game::OnRedeal.Raise();
    EXPECT_FALSE(hand->currentHand[0].has_value());
    EXPECT_EQ(hand->handValue, H::NOTHING);
}

TEST_F(PokerUiTest, TheEndOfTheDealingShowsTheHandsName) {
    Open();
    // The first deal has no pair, so its end leaves the label hidden. Holding the ace then draws
    // four cards, one more than the debug list has left. The fourth comes from the shuffled deck,
    // so the expected 9c relies on the shuffle being repeatable.
    EventManager::Game::OnRedeal.Raise();  // Ah Kd 7c 2s Jh
    EventManager::Animation::OnDealAnimComplete.Raise();
    EXPECT_FALSE(Active("handText"));
    EventManager::Card::OnCardHeld.Raise(0);
    EventManager::Game::OnRedeal.Raise();  // Ah As Ad 5c, then the deck's own 9c
    EXPECT_EQ(Cards(), Hand("Ah As Ad 5c 9c"));
    EXPECT_FALSE(Active("handText"));  // not before the cards are down
    EventManager::Animation::OnDealAnimComplete.Raise();
    EXPECT_TRUE(Active("handText"));
    EXPECT_EQ(Text("handText"), "THREE OF A KIND");
}

// ---- presentation -------------------------------------------------------------------

TEST_F(PokerUiTest, DealingTurnsOnlyTheNewCardsOneEveryEighthOfASecond) {
    Open();
    EXPECT_FLOAT_EQ(ui->animSpeedMultiplier, 2.0f);  // 5 clamped when the scene loads
    // A marker that is no real sprite name, so a position the dealing leaves alone can be told
    // from one it redrew.
    for (int i = 0; i < 5; ++i) Display(i)->sprite = "old";
    std::vector<std::pair<std::string, double>> heard;
    const double t0 = engine::Time::time;
    EventManager::Animation::OnOneCardDrawAnimated.Register(&heard, [&] {
        heard.push_back({"flip", engine::Time::time - t0});
    });
    EventManager::Animation::OnDealAnimComplete.Register(&heard, [&] {
        heard.push_back({"done", engine::Time::time - t0});
    });

    const bool newCards[] = {true, false, true, false, true};
    ui->AnimateCardDealing(Hand("Ah Kd 7c 2s Jh"), newCards);
    EXPECT_EQ(Sprite(0), "Sprites/Cards/back");
    EXPECT_EQ(Sprite(1), "old");
    EXPECT_EQ(Sprite(4), "Sprites/Cards/back");
    // 60 frames are one second, ample for three cards: 0.125 s is 7.5 frames, rounded up to 8, so
    // the last card turns after about 24 frames, or 0.4 s.
    Frames(60);
    ASSERT_EQ(heard.size(), 4u);
    // Each wait starts when the last one ended, so a wait is 0.125 s rounded up to whole frames.
    const double frame = 1.0 / 60;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(heard[k].first, "flip");
        // The first gap is measured from the start of the dealing, later ones from the previous
        // flip. The 1e-9 in the check allows for rounding in the summed frame times.
        const double gap = heard[k].second - (k ? heard[k - 1].second : 0.0);
        EXPECT_GE(gap, 0.125 - 1e-9) << k;
        EXPECT_LT(gap, 0.125 + frame) << k;
    }
    EXPECT_EQ(heard[3].first, "done");
    // The end is raised in the same frame as the last flip, with no further wait.
    EXPECT_DOUBLE_EQ(heard[3].second, heard[2].second);
    // Face numbers start at 0 for the ace, so the seven is 6 and the jack is 10.
    EXPECT_EQ(Sprite(0), "Sprites/Cards/heart_0");
    EXPECT_EQ(Sprite(1), "old");
    EXPECT_EQ(Sprite(2), "Sprites/Cards/club_6");
    EXPECT_EQ(Sprite(3), "old");
    EXPECT_EQ(Sprite(4), "Sprites/Cards/heart_10");

    // Nothing to turn: the end is raised at once, without waiting.
    heard.clear();
    const bool noCards[5] = {};
    ui->AnimateCardDealing(Hand("Ah Kd 7c 2s Jh"), noCards);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "done");
}

TEST_F(PokerUiTest, CardFacesFollowTheVariant) {
    // Faces count from 0 for the ace to 12 for the king, so a two is normally 1. In the two deuces
    // variants a two is wild and takes the extra picture 13, while the other cards keep their
    // numbers, as the 3h and Ad rows show.
    struct Case {
        V variant;
        const char* card;
        const char* face;
    };
    const Case cases[] = {
        {V::kJacksOrBetter, "2h", "Sprites/Cards/heart_1"}, {V::kJokerPoker, "2s", "Sprites/Cards/spade_1"},
        {V::kNone, "2d", "Sprites/Cards/diamond_1"},        {V::kAllAmerican, "2c", "Sprites/Cards/club_1"},
        {V::kDeucesWild, "2h", "Sprites/Cards/heart_13"},   {V::kDoubleDeucesWild, "2c", "Sprites/Cards/club_13"},
        {V::kDeucesWild, "3h", "Sprites/Cards/heart_2"},    {V::kDeucesWild, "Ad", "Sprites/Cards/diamond_0"},
        {V::kTensOrBetter, "Ks", "Sprites/Cards/spade_12"}, {V::kJokerPoker, "X", "Sprites/Cards/joker"},
    };
    Open();
    for (const Case& c : cases) {
        // The variant is changed on the open table without reloading, which works because CardFace
        // reads the wallet at every call.
        GameStateManager::Instance()->gameType = c.variant;
        EXPECT_EQ(ui->CardFace(*Card::Parse(c.card)), std::optional<std::string>(c.face)) << c.card;
        // The name alone is not enough: a correct path with no picture behind it should fail here
        // too.
        const std::string file = std::string(AMBER_TESTS_DIR) + "/../assets/" + c.face + ".svg";
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}

TEST_F(PokerUiTest, ACardNoFaceFitsKeepsThePictureAndIsLogged) {
    Open();
    // Only indices 0 to 4 remain. The king of hearts needs 12 and is refused, while the four needs
    // 3 and still gets its picture.
    ui->heartSprites.resize(5);  // a scene whose face list falls short
    const std::vector<std::optional<Card>> cards = {Card(Card::WILD, Card::ACE), Card::Parse("Kh"), Card::Parse("4h")};
    const bool all[] = {true, true, true};
    ui->AnimateCardDealing(cards, all);
    int flips = 0;
    EventManager::Animation::OnOneCardDrawAnimated.Register(&flips, [&] { ++flips; });
    Frames(60);
    EXPECT_EQ(LogCount("Card does not fit any of the four default suits."), 1);
    EXPECT_EQ(LogCount("No face picture 12 for KING of HEARTS"), 1);
    EXPECT_EQ(Sprite(0), "Sprites/Cards/back");
    EXPECT_EQ(Sprite(1), "Sprites/Cards/back");
    EXPECT_EQ(Sprite(2), "Sprites/Cards/heart_3");
    EXPECT_EQ(flips, 3);  // every position still counts as turned
}

TEST_F(PokerUiTest, PayoutShowsZeroThenTheWinInCoinsAFrameLaterAndThenReportsItsEnd) {
    // Amounts are in cents and are shown in coins of the chosen size. With coin index 2, a
    // quarter, going from 1000 to 1500 wins 500 / 25 = 20 coins and leaves 60 credits. With index
    // 3, a dollar, 250 wins "2.5", but 1250 shows as 12 credits: the win keeps its fraction and
    // the credits are cut to whole coins.
    struct Case {
        int coinIndex;
        std::int64_t oldVal, newVal;
        const char* win;
        const char* credits;
        const char* cash;
    };
    const Case cases[] = {
        {2, 1000, 1000, "0", "40", "$10.00"},
        {2, 1000, 1500, "20", "60", "$15.00"},
        {3, 1000, 1250, "2.5", "12", "$12.50"},
        {0, 0, 4000, "4000", "4000", "$40.00"},
    };
    for (const Case& c : cases) {
        Open(V::kJacksOrBetter, c.coinIndex);
        int ends = 0;
        EventManager::Animation::OnPayoutAnimComplete.Register(&ends, [&] { ++ends; });
        EventManager::Animation::OnStartAnimatePayout.Raise(c.oldVal, c.newVal);
        EXPECT_EQ(Text("winText"), "0");
        EXPECT_TRUE(Active("winText"));
        EXPECT_EQ(ends, 0);
        Frames(1);
        EXPECT_EQ(Text("winText"), c.win) << c.newVal;
        EXPECT_EQ(Text("creditText"), c.credits);
        EXPECT_EQ(Text("cashText"), c.cash);
        EXPECT_EQ(ends, 1);
        // Three more frames show that the end is reported once and not again on later frames.
        Frames(3);
        EXPECT_EQ(ends, 1);
        // ends is a new variable in each pass while the event lives on, so the listener must go
        // before the variable it writes to does.
        EventManager::Animation::OnPayoutAnimComplete.Remove(&ends);
    }
}

TEST_F(PokerUiTest, HeldMarkersFollowTheHandAtTheEndOfTheFrameWithTheHoldSound) {
    Open();
    EventManager::Game::OnRedeal.Raise();
    EventManager::Card::OnCardHeld.Raise(2);
    EXPECT_TRUE(hand->IsCardHeld(2));
    // The flag changes at once but the marker waits for the end of the frame, so both states are
    // checked on either side of Frames.
    EXPECT_FALSE(Active("heldDisplays[2]"));
    Frames(1);
    EXPECT_TRUE(Active("heldDisplays[2]"));
    EXPECT_EQ(Text("heldDisplays[2]"), "HELD");
    EXPECT_EQ(AudioController::Instance()->audioSources[2]->clip, "Sounds/hold");
    EXPECT_TRUE(AudioController::Instance()->audioSources[2]->isPlaying());
    EventManager::Card::OnCardHeld.Raise(2);
    Frames(1);
    EXPECT_FALSE(Active("heldDisplays[2]"));
    for (int i : {0, 1, 3, 4}) EXPECT_FALSE(Active("heldDisplays[" + std::to_string(i) + "]")) << i;

    EXPECT_FALSE(Active("gameOverObject"));
    EventManager::Game::OnGameEnd.Raise();
    EXPECT_TRUE(Active("gameOverObject"));
}

TEST_F(PokerUiTest, HandTextNamesEveryHandAndHidesForNothing) {
    struct Case {
        H hand;
        const char* text;
        const char* log;
    };
    const Case cases[] = {
        {H::ROYALFLUSH, "ROYAL FLUSH", "ROYALFLUSH"},
        {H::STRAIGHTFLUSH, "STRAIGHT FLUSH", "STRAIGHTFLUSH"},
        {H::FOUROFAKIND, "FOUR OF A KIND", "FOUROFAKIND"},
        {H::FULLHOUSE, "FULL HOUSE", "FULLHOUSE"},
        {H::FLUSH, "FLUSH", "FLUSH"},
        {H::STRAIGHT, "STRAIGHT", "STRAIGHT"},
        {H::THREEOFAKIND, "THREE OF A KIND", "THREEOFAKIND"},
        {H::TWOPAIR, "TWO PAIR", "TWOPAIR"},
        {H::JACKSORBETTER, "JACKS OR BETTER", "JACKSORBETTER"},
        {H::TENSORBETTER, "TENS OR BETTER", "TENSORBETTER"},
        {H::KINGSORBETTER, "KINGS OR BETTER", "KINGSORBETTER"},
        {H::ROYALFLUSHJOKER, "ROYAL FLUSH WITH JOKER", "ROYALFLUSHJOKER"},
        {H::FIVEOFAKIND, "FIVE OF A KIND", "FIVEOFAKIND"},
        {H::FOURDEUCES, "FOUR DEUCES", "FOURDEUCES"},
        {H::ROYALFLUSHWITHWILDS, "ROYAL FLUSH WITH WILDS", "ROYALFLUSHWITHWILDS"},
        {H::NOTHING, "", "NOTHING"},
        {static_cast<H>(42), "", "42"},
    };
    Open();
    for (const Case& c : cases) {
        // Each case starts from a visible label. Without this, the 42 row would follow NOTHING and
        // find the label already empty and hidden.
        ui->UpdateHandText(H::FLUSH);
        ui->UpdateHandText(c.hand);
        EXPECT_EQ(Text("handText"), c.text);
        EXPECT_EQ(Active("handText"), *c.text != '\0') << c.log;
        // The log uses the enum's own name, and a value outside the enum is logged as its number.
        EXPECT_EQ(LogTexts().back(), std::string("Hand value is ") + c.log);
    }
}

TEST_F(PokerUiTest, EachVariantNamesItsTitleAndAPaytablePictureThatExists) {
    struct Case {
        int variant;
        const char* title;
        const char* path;
    };
    const Case cases[] = {
        {1, "JACKS OR BETTER", "Paytable/jacksorbetter_pt"},
        {2, "TENS OR BETTER", "Paytable/tensorbetter_pt"},
        {3, "JOKER POKER", "Paytable/jokerpoker_pt"},
        {4, "DEUCES WILD", "Paytable/Deuces wild_pt"},
        {5, "DOUBLE DEUCES WILD", "Paytable/DoubleDeuces_pt"},
        {6, "ALL AMERICAN", "Paytable/allamerican_pt"},
        {0, "KENO", "Paytable/jokerpoker_pt"},  // title left as it was
        {7, "KENO", "Paytable/jokerpoker_pt"},
    };
    Open();
    for (const Case& c : cases) {
        GameStateManager::Instance()->gameType = static_cast<V>(c.variant);
        // Resets the title before each row, so a variant that writes none is seen to leave "KENO"
        // standing. Variants 0 and 7 still get a picture, the joker poker one.
        ui->gameName->text = "KENO";
        EXPECT_EQ(ui->GetPathForPaytable(), c.path) << c.variant;
        EXPECT_EQ(Text("gameName"), c.title);
        EXPECT_TRUE(std::filesystem::exists(std::string(AMBER_TESTS_DIR) + "/../assets/" + c.path + ".svg")) << c.path;
    }
}

}  // namespace

namespace {

// ---- registries ------------------------------------------------------------------------

TEST_F(PokerUiTest, OneDebugComponentAtATimeAndItsOverrideEndsWithItsScene) {
    Open();
    // The first component stays registered, and the second is gone, object and all, once a frame
    // has passed.
    auto* second = GameObject::Create("secondDebug")->AddComponent<DebugObject>();
    Frames(1);
    EXPECT_NE(DebugObject::Instance(), second);
    EXPECT_EQ(engine::Engine::Find("secondDebug"), nullptr);
    EXPECT_TRUE(DebugObject::Instance()->DEBUG_MODE);  // on unless the scene says otherwise

    // With a debug object present, a shuffle still puts its listed cards on top, so the first card
    // dealt is Ah.
    Deck::Instance().ShuffleDeck();
    EXPECT_EQ(Deck::Instance().DealCard(), *Card::Parse("Ah"));

    LoadScene("other", [] {});
    EXPECT_EQ(DebugObject::Instance(), nullptr);
    // The deck outlives the scene, so it is dropped to force a new build. Capture starts just
    // before that build, so only its own log lines are examined.
    Deck::clearDeck();
    engine::Log::StartCapture();
    Deck::Instance();
    // rfind with position 0 returns 0 only when the line begins with the prefix, so this asserts
    // that no card was replaced.
    for (const auto& line : LogTexts()) EXPECT_NE(line.rfind("Replacing card ", 0), 0u) << line;
}

TEST_F(PokerUiTest, TheLastHandToLoadIsTheOnePaidAndNoneReadsAsNothing) {
    Open();
    EventManager::Game::OnRedeal.Raise();
    // The two hands get different values, so the result shows which of them was read: FLUSH means
    // the later one.
    hand->handValue = H::FULLHOUSE;
    auto* later = GameObject::Create("laterHand")->AddComponent<PlayerHand>();
    Frames(1);
    EXPECT_EQ(ObjectReferences::playerHand.get(), later);
    later->handValue = H::FLUSH;
    ASSERT_TRUE(GameManager::playerHandValue);
    EXPECT_EQ(GameManager::playerHandValue(), H::FLUSH);

    // Loading an empty scene removes both hands. The playerHandValue function stays callable and
    // answers NOTHING when no hand is registered.
    LoadScene("other", [] {});
    EXPECT_EQ(ObjectReferences::playerHand.get(), nullptr);
    EXPECT_EQ(GameManager::playerHandValue(), H::NOTHING);
}

}  // namespace

// The second table presentation of a scene goes, and goes at once: it used to go on
// setting up its own coin picker, whose labels are the live table's.
TEST_F(GameTest, ADuplicatePresentationStopsBeforeSettingUpItsPicker) {
    auto* first = GameObject::Create("first")->AddComponent<UIManager>();
    auto* second = GameObject::Create("second");
    auto* picker = GameObject::Create("coinsSelection", second)->AddComponent<CoinsDenominations>();
    engine::Engine::BeginBatch();  // as a scene load: the fields are set before Awake
    second->AddComponent<UIManager>()->coinsSelection = picker->gameObject()->handle();
    engine::Engine::EndBatch();
    EXPECT_EQ(UIManager::Instance(), first);
    EXPECT_TRUE(second->destroyed());
    // Still empty because the duplicate stopped before it reached the setup that would have filled
    // its picker's coin values.
    EXPECT_TRUE(picker->coinValues.empty());
}
