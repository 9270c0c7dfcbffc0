#include "string_texts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tablegen {

namespace {

// Index, text. Formats hold exactly the conversions that their screen fills, in its order.
const std::pair<int, const char*> kTexts[] = {
    // Loading screen: 0 after a restore, 1 to 5 the random tips.
    {0, "Your saved game has been restored."},
    {1, "Tip: Line up four pieces of one colour in a row or a column, then tap the group to fire it."},
    {2, "Tip: A 2 x 2 square of one colour fires one big missile that passes through every monster."},
    {3, "Tip: Fire after water, wind after fire, earth after wind and water after earth land critical hits."},
    {4, "Tip: Upgrade your fences in the shop so that they hold out longer."},
    {5, "Tip: Groups that form as the board refills fire by themselves and raise your combo."},
    // Shop, fence tab: hit points of a fence level (%d).
    {12, "HP %d"},
    // Price caption of the food item, which is sold through the store.
    {17, "Store"},
    // Shop, coin tab: pack titles, bonus plates (pack 1 has none; a plate's caption box is 72 points
    // wide at 19 points, so the larger bonuses are written short), buy captions.
    {18, "5,000 Coins"},
    {19, "25,000 Coins"},
    {20, "50,000 Coins"},
    {21, "150,000 Coins"},
    {22, "250,000 Coins"},
    {23, ""},
    {24, "+500"},
    {25, "+2K"},
    {26, "+10K"},
    {27, "+25K"},
    {28, "Buy"},
    {29, "Buy"},
    {30, "Buy"},
    {31, "Buy"},
    {32, "Buy"},
    // Item descriptions 1 to 5 (34 is also the message dialog's text before its owner sets one).
    {34, "Repair: restores one fence to full strength, even a broken one."},
    {35, "Rocket: fires a rocket up one lane that blasts every monster in it."},
    {36, "Wind: blows every monster on the field six rows back."},
    {37, "Roulette: spin it to turn every piece on the board into one colour."},
    {38, "Food: eat it before a stage to earn half as much experience again."},
    {39, "You do not have enough coins. Go to the coin shop?"},
    // Heart packs 0 to 3.
    {45, "Buy 5 hearts?"},
    {46, "Buy 11 hearts?"},
    {47, "Buy 30 hearts?"},
    {48, "Buy 70 hearts?"},
    // Coin pack question: the amount (%s), then the pack's bonus text, entries 162 to 166 (%s).
    {50, "Buy %s coins (%s)?"},
    {51, "You have no food. Get some in the shop first."},
    {52, "Buy the key and open this gate now?"},
    // Battle item tab: none of item 1 to 4 held; 66 no fence needs repair.
    {59, "You have no repair items left."},
    {60, "You have no rockets left."},
    {61, "You have no wind items left."},
    {62, "You have no roulette items left."},
    // World map ticker: time mode, turn mode.
    {63, "Time mode: a new turn begins every 1.4 seconds. Keep the missiles flying!"},
    {64, "Turn mode: every move is a turn. Think before you swap!"},
    {66, "Every fence is in full shape. Nothing needs repair."},
    // Farm: buying pots 2 and 3, grow hours of a pot level (%d), top pot level.
    {67, "Buy a second pot for 20,000 coins?"},
    {68, "Buy a third pot for 20,000 coins?"},
    {69, "%dh"},
    {70, "This pot has reached the highest level."},
    // Harvest rewards of kinds 1 to 10.
    {72, "1 Heart"},
    {73, "3 Hearts"},
    {74, "1 Repair"},
    {75, "3 Repairs"},
    {76, "1 Rocket"},
    {77, "3 Rockets"},
    {78, "1 Wind"},
    {79, "3 Winds"},
    {80, "1 Roulette"},
    {81, "1 Food"},
    // Monster book cell: kills of the monster (%d).
    {82, "Kills: %d"},
    // Map tutorial, first half (steps 0 to 2).
    {87, "Welcome to Tumbleward! Monsters are marching on the village fences."},
    {88, "Match pieces on the board to fire missiles at them."},
    {89, "Let's learn how to fight. Tap to start the battle lesson."},
    // Battle tutorial captions, steps 0 to 37 (94 serves steps 4 and 5).
    {90, "Monsters walk down the seven lanes towards your fences. Stop them before they break through!"},
    {91, "Watch the monsters: they take a step every turn."},
    {92, "Swipe this piece up to line up four of a kind."},
    {93, "Four in a row! Tap the line to fire four missiles."},
    {94, "Now swipe this piece down, and then to the left."},
    {95, "A column of four! Tap it to fire four missiles up one lane."},
    {96, "Each missile flies up its lane and hits the first monster in its way."},
    {97, "Four pieces of one colour in a 2 x 2 square make a group too."},
    {98, "Swipe this piece to the left to build a square."},
    {99, "The square is ready."},
    {100, "Tap the square to fire it."},
    {101, "A square fires one big missile that passes through every monster in its way."},
    {102, "Each colour has its power: red fire hits hard, blue water pierces three monsters."},
    {103, "Green wind knocks monsters back, orange earth stuns them for two turns."},
    {104, "Black bombs also blast the monsters around the one they hit."},
    {105, "Here is a new board. Look for the next line."},
    {106, "Tap the line to fire it."},
    {107, "Groups that form as the board refills fire by themselves: that is a combo!"},
    {108, "Every step of a combo makes the missiles stronger."},
    {109, "More monsters are coming. Watch them reach the fences."},
    {110, "The monsters are hitting your fences. A broken fence lets them through!"},
    {111, "Open the item tab on the left."},
    {112, "Tap the repair item."},
    {113, "Choose the fence to repair."},
    {114, "The fence is as good as new."},
    {115, "Open the item tab again."},
    {116, "Tap the rocket."},
    {117, "Choose the lane for the rocket."},
    {118, "The rocket blasts every monster in its lane."},
    {119, "Watch out! A boss has appeared."},
    {120, "Bosses are big and tough. Push it back with the wind."},
    {121, "Open the item tab and tap the wind."},
    {122, "The wind blew every monster six rows back."},
    {123, "Now open the item tab and spin the roulette."},
    {124, "The whole board is one colour now. Tap the bottom row to fire!"},
    {125, "Well done! You know how to fight now."},
    {126, "Here is a reward for finishing the lesson. Good luck on your journey!"},
    // Map tutorial, second half (steps 4 to 12; 134 is never shown).
    {127, "Welcome back! These two buttons choose how you play the stages."},
    {128, "Time mode: the monsters move every 1.4 seconds, so play fast."},
    {129, "Turn mode: the monsters move only when you move a piece, so take your time."},
    {130, "Each mode keeps its own stage progress and records."},
    {131, "Some key gates ask for progress in both modes, so play them both."},
    {132, "Visit the shop to upgrade your fences and buy items."},
    {133, "A stage costs a heart to start. Hearts refill over time."},
    {134, "Clear stages to earn coins and experience."},
    {135, "You are ready. Tap a stage on the map to begin your adventure!"},
    // Farm tutorial, steps 0 to 15 (149 is never shown).
    {136, "Welcome to the farm! Grow plants here to earn rewards."},
    {137, "Plants grow in real time, even while the game is closed."},
    {138, "This is your first pot."},
    {139, "Better pots grow plants faster. Upgrade them with coins."},
    {140, "This shows how your plant is growing."},
    {141, "Tap here to sow a seed."},
    {142, "This seed is free."},
    {143, "This seed costs coins, but it grows a better reward."},
    {144, "Tap here to sow the seed."},
    {145, "The seed is sown! Now it needs time to grow."},
    {146, "A ripe plant withers if you leave it too long, so come back in time."},
    {147, "Just this once, let's make it ripen right away."},
    {148, "The plant is ripe. Tap here to harvest it!"},
    {149, "Harvest your plants to collect rewards."},
    {150, "Every harvest gives a reward: hearts or items."},
    {151, "Here is a repair item for finishing the farm lesson. Happy farming!"},
    // Log-in, backup and restore.
    {152, "Play as a guest? Your progress stays on this device only and cannot be backed up."},
    {153, "Your game has been backed up."},
    {154, "Restore the game you backed up, or start a new game?"},
    // Record box, infinity popups: no best score yet.
    {155, "No record yet"},
    // Network wait label (its screen passes a constant 0, which the text does not show).
    {160, "Please wait..."},
    // Monster book title (its screen passes a constant 0, which the text does not show).
    {161, "Monster Book"},
    // Bonus texts of coin packs 1 to 5, the second argument of entry 50.
    {162, "no bonus"},
    {163, "+500 bonus coins"},
    {164, "+2,000 bonus coins"},
    {165, "+10,000 bonus coins"},
    {166, "+25,000 bonus coins"},
    // Key gate mission: stage to clear (%d), state of turn mode (%s: "wait" or "active").
    {169, "Key mission: clear stage %d in the other game mode.\nTurn mode: %s"},
    // Key mission complete: the stage (%d), then three state words (%s).
    {170,
     "Key mission complete: stage %d is cleared!\nTime mode: %s\nTurn mode: %s\nKey gate: %s\nSwitch the game mode "
     "now?"},
    {187, "The connection failed. Please try again later."},
    // Event popup (nothing opens it).
    {202, "There is no event right now. Please come back later."},
    // Update prompt of the version check.
    {204, "A new version of Tumbleward is out. Update now?"},
};

}  // namespace

std::vector<std::string> stringTexts() {
  int last = 0;
  for (const auto& [index, text] : kTexts) last = std::max(last, index);
  std::vector<std::string> texts(static_cast<std::size_t>(last) + 1, kReservedText);
  std::vector<bool> seen(texts.size(), false);
  for (const auto& [index, text] : kTexts) {
    if (seen[static_cast<std::size_t>(index)]) throw std::logic_error("string index given twice");
    seen[static_cast<std::size_t>(index)] = true;
    texts[static_cast<std::size_t>(index)] = text;
  }
  return texts;
}

}  // namespace tablegen
