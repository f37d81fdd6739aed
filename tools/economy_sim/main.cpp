// velvane_economy_sim: days of a typical player against the real menu components, to tune the
// economy's values. Each day at 09:00 on the virtual clock the player opens "Levels", takes the
// daily notice, spins the wheel, watches adverts for coins (kind 1, each after the cool-down),
// rides while hearts last up to a daily number of rides, and buys in the shop the cheapest
// upgrade or skin the coins pay, again while any is affordable. Rides are drawn, not simulated:
// a ride costs a heart, a win (at the road's rate for the stated skill in docs/roads.md) pays
// the road's coins at 50 each and gives the heart back (Next), a loss pays half its coins.
// Prints coins and hearts at the end of each day; --png draws both over the days.
//   velvane_economy_sim [--days N] [--skill S] [--rides N] [--adverts N] [--seed N]
//                       [--roads docs/roads.md] [--levels assets/levels] [--png FILE]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/Profile.h"
#include "content/Scenes.h"
#include "economy/EveryDayHearts.h"
#include "economy/PlayRewardedAds.h"
#include "economy/Shop.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/services/RewardedAds.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

namespace {

using velvane::common::Profile;
namespace keys = velvane::common::keys;

// Both path defaults are relative, so they resolve against the folder the program is started from.
struct Options {
    int days = 30;
    double skill = 0.4;
    int rides = 8;
    int adverts = 2;
    unsigned seed = 1;
    std::string roads = "docs/roads.md";
    std::string levels = "assets/levels";
    std::string png;
};

// coins is the count found in the level file, before ride() multiplies it by 50. A missing file or
// one without the entry leaves it at 0, and that road pays nothing.
struct Road {
    double winRate = 1;
    int coins = 0;
};

// The wins column of each road's row ("7/10") at the skill's column of the ladder.
std::vector<Road> readRoads(const Options& o) {
    // Adding 0.5 rounds to the nearest column: 0.45 gives 2.75 and so column 2. parse() keeps the
    // skill within 0 and 1, which keeps the column within 0 and 5.
    const int column = static_cast<int>(o.skill * 5 + 0.5); // 0, 0.2 ... 1
    std::vector<Road> roads;
    std::ifstream in(o.roads);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        // A row opens with '|', so cells[0] is empty and cells[1] holds the road's number. Only
        // the next number in sequence is taken, so headings (read as 0) and repeated numbers are
        // passed over and roads[i] is road i + 1. A row skipped here or below leaves the count
        // unchanged, so higher numbers wait for it. Fourteen cells cover the highest index used, 7
        // + 5 = 12.
        if (cells.size() < 14 || std::atoi(cells[1].c_str()) != static_cast<int>(roads.size()) + 1) continue;
        int won = 0, of = 0;
        if (std::sscanf(cells[7 + static_cast<size_t>(column)].c_str(), " %d/%d", &won, &of) != 2 || of == 0) continue;
        Road road{static_cast<double>(won) / of, 0};
        std::ifstream level(o.levels + "/level" + std::to_string(roads.size() + 1) + ".json");
        const std::string text((std::istreambuf_iterator<char>(level)), {});
        // A plain text search for the first match; 8 is the length of the key with its quotes and
        // colon, and atoi skips blanks before the number. A space ahead of the colon would not
        // match.
        if (const auto at = text.find("\"Coins\":"); at != std::string::npos) road.coins = std::atoi(text.c_str() + at + 8);
        roads.push_back(road);
    }
    return roads;
}

// Coins, hearts and the current level live in Profile, outside this class. setClock() hands out a
// function holding this object's address, so a player must stay in place while that clock is in
// use.
class Player {
public:
    explicit Player(const Options& o) : m_o(o), m_random(o.seed) { velvane::content::registerScenes(m_engine); }
    ~Player() { m_engine.shutdown(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // d counts from 0, so day 0 is 1 February 2027. Rides come after the notice, wheel and
    // adverts, so they can use hearts gained there, and the shop comes last to spend the day's
    // coins.
    void day(int d, const std::vector<Road>& roads) {
        setClock(vv::DateTime{2027, 2, 1, 9, 0, 0}.addDays(d));
        open();
        counted(Notice, [&] {
            if (vv::GameObject* menu = m_engine.find("Menu"))
                if (auto* notice = menu->getComponent<velvane::economy::EveryDayHearts>()) notice->GatherReward();
        });
        counted(Wheel, [&] {
            press("Canvas/OpenWheel");
            press("Canvas/WheelPanel/spin_button");
            // Ten seconds of frames for the spin to finish inside counted(); a prize paid later
            // would be missing from the wheel's total.
            run(10);
        });
        counted(Adverts, [&] {
            for (int i = 0; i < m_o.adverts; ++i) watchAdvert(d, i);
        });
        counted(Rides, [&] { ride(roads); });
        counted(Shop, [&] { shop(); });
    }

    // The values index both kSourceNames and m_totals, so a new source goes before kSources and
    // needs its name at the same position.
    enum Source { Notice, Wheel, Adverts, Rides, Shop, kSources };
    static constexpr const char* kSourceNames[kSources] = {"daily notice", "wheel", "adverts", "rides", "shop"};
    // Coins and hearts each source brought (spent, below 0) over the run.
    std::pair<long long, long long> total(Source s) const { return m_totals[s]; }
    int bought() const { return m_bought; }

private:
    template <class F>
    void counted(Source source, F&& f) {
        // Works by difference: whatever changes the profile while f runs is put down to this
        // source. Nested calls would count the same change twice, and changes during day()'s own
        // open() belong to no source.
        const int coins = Profile::coins(), hearts = Profile::hearts();
        f();
        m_totals[source].first += Profile::coins() - coins;
        m_totals[source].second += Profile::hearts() - hearts;
    }
    void setClock(vv::DateTime at) {
        // Measured from this call, not from the engine's start; otherwise the seconds played on
        // earlier days would be added to the new time.
        const double from = m_engine.time().realtimeSinceStartup;
        vv::clock::setSource(at, [this, from] { return m_engine.time().realtimeSinceStartup - from; });
    }
    void open() {
        m_engine.loadSceneNow("Levels");
        run(1.5); // the advert service loads in a second
    }
    // Fixed steps of 1/60 s, independent of the machine's speed: 1.5 s is 90 frames, 16 s is 960.
    void run(double seconds) { m_engine.runFrames(static_cast<int>(seconds * 60), 1.0 / 60); }
    void press(const std::string& path) {
        vv::GameObject* o = m_engine.find(path);
        // A missing object or button is passed over silently, though the half second still runs.
        if (vv::Button* button = o ? o->getComponent<vv::Button>() : nullptr) button->press();
        run(0.5);
    }
    // A coin video, watched to its end, at 11 minutes past the hour of the previous one.
    void watchAdvert(int d, int i) {
        // Advert i starts at 10 + i o'clock: the first at 10:00, a twelfth at 21:00, still on the
        // same day. The scene is loaded again after each clock change, so the component is looked
        // up afresh below.
        setClock(vv::DateTime{2027, 2, 1, 10 + i, 0, 0}.addDays(d));
        open();
        vv::GameObject* menu = m_engine.find("Menu");
        auto* ads = menu ? menu->getComponent<velvane::economy::PlayRewardedAds>() : nullptr;
        if (!ads) return;
        ads->ShowRewardedVideo(1);
        run(16);
        if (vv::GameObject* overlay = m_engine.find(vv::RewardedAds::kOverlayName))
            if (vv::GameObject* close = overlay->find("Close")) close->getComponent<vv::Button>()->press();
        // counted() reads the profile once the adverts are done, so a reward given on closing has
        // to arrive within these frames.
        run(0.5);
    }
    void ride(const std::vector<Road>& roads) {
        std::uniform_real_distribution<double> draw(0, 1);
        // Only losses use up hearts, as a win gives its heart back: starting with 3 hearts, the
        // day's rides end at the third loss or at the daily number. A number of 0 or less means no
        // rides.
        for (int i = 0; i < m_o.rides && Profile::hearts() > 0; ++i) {
            // Past the last road the player repeats it. With 10 roads, winning at level 9 moves on
            // to 10; from then on level is 9 while curLevel stays 10, so the test at the loop's
            // end no longer advances it.
            const int level = std::min(Profile::curLevel(), static_cast<int>(roads.size()) - 1);
            const Road& road = roads[static_cast<size_t>(level)];
            Profile::set(keys::hearts, Profile::hearts() - 1);
            // The draw is at least 0 and below 1, so a rate of 1 wins every time and a rate of 0
            // never does.
            const bool won = draw(m_random) < road.winRate;
            // The half is a whole-number division made before the multiplication: a road of 7
            // coins pays 350 for a win and 3 * 50 = 150 for a loss.
            Profile::set(keys::coins, Profile::coins() + (won ? road.coins : road.coins / 2) * 50);
            if (!won) continue;
            Profile::set(keys::hearts, Profile::hearts() + 1);
            if (level == Profile::curLevel()) Profile::set(keys::curLevel, level + 1);
        }
    }
    // The cheapest line the coins pay, bought, until none is affordable.
    void shop() {
        open();
        press("Canvas/OpenShop");
        vv::GameObject* panel = m_engine.find("Canvas/Shop");
        auto* s = panel ? panel->getComponent<velvane::economy::Shop>() : nullptr;
        if (!s) return;
        // key holds the level owned, which is also the index into prices; the line is sold out
        // once that level reaches limit.
        struct Line {
            velvane::common::IntKey key;
            const std::vector<int>* prices;
            int limit;
            void (velvane::economy::Shop::*buy)();
        };
        // Upgrades stop one entry earlier than skins. With 6 prices an upgrade goes from level 0
        // to 4 using prices[1] to [4], a skin to 5 using prices[1] to [5]. The size becomes an int
        // before the subtraction, so a short list gives a negative limit instead of wrapping
        // round.
        const Line lines[] = {
            {keys::stabilizer, &s->Stabilizer_prices, static_cast<int>(s->Stabilizer_prices.size()) - 2, &velvane::economy::Shop::BuyStabilizer},
            {keys::power, &s->Power_prices, static_cast<int>(s->Power_prices.size()) - 2, &velvane::economy::Shop::BuyPower},
            {keys::capacity, &s->Capacity_prices, static_cast<int>(s->Capacity_prices.size()) - 2, &velvane::economy::Shop::BuyCapacity},
            {keys::shirtSkinId, &s->tshirt_prices, static_cast<int>(s->tshirt_prices.size()) - 1, &velvane::economy::Shop::BuyTShirtSkin},
            {keys::dravoSkinId, &s->dravo_prices, static_cast<int>(s->dravo_prices.size()) - 1, &velvane::economy::Shop::BuyDravoSkin},
        };
        for (;;) {
            const Line* cheapest = nullptr;
            int best = 0;
            for (const Line& line : lines) {
                // Read again on every pass, because a purchase moves the line on to its next
                // price.
                const int level = Profile::get(line.key);
                if (level >= line.limit) continue;
                const int price = (*line.prices)[static_cast<size_t>(level + 1)];
                // On equal prices the earlier line in the table wins.
                if (price <= Profile::coins() && (!cheapest || price < best)) cheapest = &line, best = price;
            }
            if (!cheapest) return;
            const int before = Profile::coins();
            (s->*cheapest->buy)();
            // Without this exit the same line would be chosen again for ever. A price of 0 leaves
            // the coins unchanged too, and ends the day's shopping here.
            if (Profile::coins() == before) return; // refused: not for sale
            ++m_bought;
        }
    }

    // A reference, not a copy: the options must outlive the player.
    const Options& m_o;
    // Drawn from only in ride(), and seeded once, so the sequence runs on from day to day.
    std::mt19937 m_random;
    vv::Engine m_engine;
    int m_bought = 0;
    std::pair<long long, long long> m_totals[kSources] = {};
};

void line(vv::Texture2D& t, int x0, int y0, int x1, int y1, vv::Color32 c) {
    // At least 1, so a line of a single point does not divide by zero.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i)
        for (int w = 0; w < 2; ++w)
            t.setPixel(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps + w, c);
}

// Coins (gold, left scale) and hearts (red, right scale) per day, on a grid of days.
void plot(const std::vector<std::pair<int, int>>& days, const std::string& path) {
    const int w = 640, h = 360, pad = 30;
    vv::Texture2D t(w, h);
    std::vector<vv::Color32> background(static_cast<size_t>(w * h), vv::Color32{24, 26, 34, 255});
    t.setPixels32(background);
    // Starting at 1 keeps y() from dividing by zero when every value is 0.
    int maxCoins = 1, maxHearts = 1;
    for (const auto& [coins, hearts] : days) maxCoins = std::max(maxCoins, coins), maxHearts = std::max(maxHearts, hearts);
    const int n = std::max(static_cast<int>(days.size()) - 1, 1);
    auto x = [&](int i) { return pad + (w - 2 * pad) * i / n; };
    // 0 lands on row 30 and the highest value on row 330. The product is taken in long long
    // because 300 * v leaves the int range above about 7 million coins.
    auto y = [&](int v, int top) { return pad + static_cast<int>(static_cast<long long>(h - 2 * pad) * v / top); };
    for (int i = 0; i <= n; ++i) line(t, x(i), pad, x(i), pad + 4, {120, 120, 130, 255});
    line(t, pad, pad, w - pad, pad, {120, 120, 130, 255});
    for (size_t i = 1; i < days.size(); ++i) {
        const int a = static_cast<int>(i) - 1, b = static_cast<int>(i);
        // Hearts are drawn after coins, so red covers gold where the lines cross.
        line(t, x(a), y(days[i - 1].first, maxCoins), x(b), y(days[i].first, maxCoins), {240, 196, 60, 255});
        line(t, x(a), y(days[i - 1].second, maxHearts), x(b), y(days[i].second, maxHearts), {230, 70, 80, 255});
    }
    t.apply();
    if (!vv::ImageCodec::saveTexture(t, path)) std::fprintf(stderr, "economy_sim: cannot write %s\n", path.c_str());
}

bool parse(int argc, char** argv, Options& o) {
    // Takes name and value in pairs; a name left without its value is not seen here but makes argc
    // even, which the return below rejects. Text that is no number reads as 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--days") o.days = std::atoi(value.c_str());
        else if (name == "--skill") o.skill = std::atof(value.c_str());
        else if (name == "--rides") o.rides = std::atoi(value.c_str());
        else if (name == "--adverts") o.adverts = std::atoi(value.c_str());
        else if (name == "--seed") o.seed = static_cast<unsigned>(std::atoi(value.c_str()));
        else if (name == "--roads") o.roads = value;
        else if (name == "--levels") o.levels = value;
        else if (name == "--png") o.png = value;
        else return false;
    }
    return argc % 2 == 1 && o.days > 0 && o.skill >= 0 && o.skill <= 1 && o.adverts >= 0 && o.adverts <= 12;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: velvane_economy_sim [--days N] [--skill 0..1] [--rides N] [--adverts 0..12] "
                             "[--seed N] [--roads FILE] [--levels FOLDER] [--png FILE]\n");
        return 2;
    }
    const std::vector<Road> roads = readRoads(o);
    // ride() indexes the last road, so it needs at least one.
    if (roads.empty()) {
        std::fprintf(stderr, "economy_sim: no road table in %s\n", o.roads.c_str());
        return 1;
    }
    vv::log::setEchoToStdout(false);
    // In-memory stores keep the run away from saved settings. Prefs gets bare pointers, so both
    // must live until it is uninstalled at the end.
    auto settings = vv::SettingsStore::inMemory();
    auto credentials = vv::CredentialStore::inMemory();
    vv::Prefs::install(settings.get(), credentials.get());
    vv::Prefs::setInt("InfoViewedNew", 1);
    // The state before any play comes first, so 30 days give 31 points.
    std::vector<std::pair<int, int>> days{{Profile::coins(), Profile::hearts()}};
    {
        // The inner scope shuts the engine down while the stores are still installed, and before
        // the clock that refers to the player is reset.
        Player player(o);
        std::printf("day coins hearts level bought\n");
        for (int d = 0; d < o.days; ++d) {
            player.day(d, roads);
            days.emplace_back(Profile::coins(), Profile::hearts());
            std::printf("%d %d %d %d %d\n", d + 1, Profile::coins(), Profile::hearts(), Profile::curLevel(), player.bought());
        }
        std::printf("source coins hearts (over %d days)\n", o.days);
        for (int s = 0; s < Player::kSources; ++s) {
            const auto [coins, hearts] = player.total(static_cast<Player::Source>(s));
            std::printf("%s %lld %lld\n", Player::kSourceNames[s], coins, hearts);
        }
    }
    vv::clock::reset();
    vv::Prefs::install(nullptr, nullptr);
    if (!o.png.empty()) plot(days, o.png);
    return 0;
}
