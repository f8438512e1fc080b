// The five libration points against published values and the built-in cases' markers.

#include "model/libration.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "model/builtin_cases.hpp"

namespace {

// The collinear equation in binary128, at x.
__float128 collinear(double x_in, double MU) {
    const __float128 x = x_in, mu = MU;
    const __float128 d1 = x + mu, d2 = x - 1 + mu;
    return x - (1 - mu) * d1 / (fabsq(d1) * d1 * d1) - mu * d2 / (fabsq(d2) * d2 * d2);
}

// Earth-Moon, MU = 0.012150585 (Koon, Lo, Marsden and Ross, "Dynamical Systems, the Three-Body
// Problem and Space Mission Design", table 2.3.1): L1 0.836915, L2 1.155682, L3 -1.005063.
TEST(Libration, MatchesThePublishedEarthMoonPoints) {
    const auto L = model::libration_points(0.012150585);
    EXPECT_NEAR(L[0].x, 0.836915, 1e-6);
    EXPECT_NEAR(L[1].x, 1.155682, 1e-6);
    EXPECT_NEAR(L[2].x, -1.005063, 1e-6);
    EXPECT_NEAR(L[3].x, 0.5 - 0.012150585, 1e-16);
    EXPECT_NEAR(L[3].y, std::sqrt(3.0) / 2, 1e-16);
    EXPECT_EQ(L[4].x, L[3].x);
    EXPECT_EQ(L[4].y, -L[3].y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(L[i].y, 0.0);
    }
}

// Built-in cases 1 and 3 mark L1 and L3 of their mass ratio to seven digits; case 2's marker,
// 1.115699521, is not L2 of its own mass ratio (about 1.1557).
TEST(Libration, AgreesWithTheMarkersOfTheBuiltInCases) {
    const auto L = model::libration_points(model::kEarthMoonMU);
    EXPECT_NEAR(L[0].x, 0.836892919, 5e-8);
    EXPECT_NEAR(L[2].x, -1.005064527, 5e-8);
    EXPECT_GT(std::fabs(model::libration_points(model::kBuiltinCases[1].MU)[1].x - 1.115699521),
              0.03);
}

// Each collinear point is the root to within a unit or two, for mass ratios across the range, and
// lies in its interval: f changes by about f'(x) times a unit of x between neighbouring doubles,
// and near 0 the distances to the primaries, stored with units of 1, limit it instead.
TEST(Libration, CollinearPointsAreRootsForEveryMassRatio) {
    for (const double mu : {1e-9, 1e-6, 0.001, model::kEarthMoonMU, 0.1, 0.3, 0.5}) {
        const auto L = model::libration_points(mu);
        EXPECT_LT(-mu, L[0].x) << mu;
        EXPECT_LT(L[0].x, 1 - mu) << mu;
        EXPECT_GT(L[1].x, 1 - mu) << mu;
        EXPECT_LT(L[2].x, -mu) << mu;
        for (int i = 0; i < 3; ++i) {
            const double x = L[i].x;
            const __float128 d1 = fabsq(static_cast<__float128>(x) + mu);
            const __float128 d2 = fabsq(static_cast<__float128>(x) - 1 + mu);
            const __float128 slope = 1 + 2 * (1 - mu) / (d1 * d1 * d1) + 2 * mu / (d2 * d2 * d2);
            const double unit =
                std::nextafter(std::max(std::fabs(x), 1.0), INFINITY) - std::max(std::fabs(x), 1.0);
            EXPECT_LE(fabsq(collinear(x, mu)), 2 * slope * unit) << "L" << i + 1 << ", MU " << mu;
        }
    }
}

// L1, L2 and L3 to 50 significant digits, for each MU taken exactly as the double its text reads
// as, by tests/model/libration_reference.py (python3-mpmath at 120 digits and more). The rows
// span the dialogue's range: down to the smallest subnormal (where the cube of the Hill radius is
// below every double), the built-in mass ratios, both sides of where L1 changes its variable, the
// doubles next to 1/2, where L1 is near 0, the mirrored ratios above 1/2, and from 1 on, where
// only L2 exists ("nan").
struct Reference {
    const char* MU;
    std::array<const char*, 3> x;
};
const Reference kReferences[] = {
    {"5e-324", {"1.0", "1.0", "-1.0"}},
    {"1e-300", {"1.0", "1.0", "-1.0"}},
    {"1e-200", {"1.0", "1.0", "-1.0"}},
    {"1e-108",
     {"0.99999999999999999999999999999999999930663872564937",
      "1.0000000000000000000000000000000000006933612743506", "-1.0"}},
    {"1e-100",
     {"0.99999999999999999999999999999999967817020513145675",
      "1.0000000000000000000000000000000003218297948685433", "-1.0"}},
    {"1e-30",
     {"0.99999999993066387256653902711119070366238009439139",
      "1.0000000000693361274366659719319368706986166957761",
      "-1.0000000000000000000000000000004166666666666667014"}},
    {"1e-12",
     {"0.99993066547410147958151347303870619146898548976577",
      "1.000069337728897563263745915909683867010015716789",
      "-1.0000000000004166666666666666582861031245065835635"}},
    {"1e-9",
     {"0.99930679801247317236245282979732194153014727292398",
      "1.0006935204874085492974724630453660188368898348369",
      "-1.0000000004166666666666666925629798512037298698677"}},
    {"1e-6",
     {"0.99308144763459415874541279108845810725777388483979",
      "1.0069486021311512765388214277143178733842091129058",
      "-1.0000004166666666666122978571696111100650238040365"}},
    {"0.001",
     {"0.93128697550186087258254565832915114073008569041153",
      "1.0699160979882243078064385583438153448239403641404",
      "-1.0004166666122850178424827274257418463098809037355"}},
    {"0.012150585",
     {"0.83691512877202653198998384166756806554957057461125",
      "1.1556821631002154406872357552806464771858253504403",
      "-1.0050626455562826414870764193075621300991993097915"}},
    {"0.012155085",
     {"0.83689298870274737323603980298875141232228603125661",
      "1.1556994679589565381002772166879343083275079318011",
      "-1.0050645204468827833030227597357982905699259235942"}},
    {"0.012155092",
     {"0.83689295426620118972965263840865025860917830871796",
      "1.1556994948736617373547052992326342917450316443332",
      "-1.0050645233633792089055988940803290254257401832747"}},
    {"0.1",
     {"0.60903511002320245331089069896430400455482701462656",
      "1.2596998329023314170312498981839368358531378125837",
      "-1.0416089085710599683916240376859525294514707654528"}},
    {"0.12499999999999999",
     {"0.56309885342219264992265829866230078119982679977566",
      "1.2666619697764941746147475022997828221742081999784",
      "-1.0519686989651983518913204123621851704480581647996"}},
    {"0.125",
     {"0.56309885342219262522487689323090304818477403184895",
      "1.2666619697764941774623637912920042441092671148754",
      "-1.0519686989651983576345177382505479262609341946023"}},
    {"0.25",
     {"0.36074342836701661064473308352819739232380375011667",
      "1.2658581025103503091341929060287182710728936918207",
      "-1.1031668488229244829625746878522304458435124263457"}},
    {"0.3",
     {"0.28612978205068903080233505576977950203801395520966",
      "1.2567346958119818640602877202202516894304446461023",
      "-1.1232055958808681717543591200923358333727881833261"}},
    {"0.4999999",
     {"0.00000014117647059229534913906147263811870004446104675878",
      "1.1984061792469440273062278557329674735362687003645",
      "-1.1984061098628921073927968611725143779196106256359"}},
    {"0.49999999999999994",
     {"7.8368684091187520500491647159352095920457565222596e-17",
      "1.1984061445549200232252860199519671419383940691975",
      "-1.1984061445549199847094000294215873536435088283123"}},
    {"0.5",
     {"0.0", "1.1984061445549200039673430246867778445573947607179",
      "-1.1984061445549200039673430246867778445573947607179"}},
    {"0.5000000000000001",
     {"-1.5673736818237504100098329431870463501071934531018e-16",
      "1.198406144554919965451457034156395669196736271981",
      "-1.1984061445549200424832290152171552457865067537506"}},
    {"0.5000001",
     {"-0.00000014117647051392666504787323305350796619581892070339",
      "1.1984061098628921266507420065149063690853690330162",
      "-1.1984061792469440080482870105459851758217787610468"}},
    {"0.7",
     {"-0.28612978205068894908847700446086605467455115433554",
      "1.1232055958808681938102434181273466657862042062006",
      "-1.2567346958119818522156857451442239321525109402772"}},
    {"0.9",
     {"-0.60903511002320250614256169359183244489239490169094",
      "1.041608908571059956875911896618816054503561689062",
      "-1.2596998329023314069944842391280307250334242757809"}},
    {"0.999999",
     {"-0.99308144763452797787949129394277590214131080829604",
      "1.0000004166666666785938435938730177595742940638144",
      "-1.0069486021312180142982244139180727505965602990541"}},
    {"0.9999999999999999",
     {"-0.99999666755869149002870064514826565899286972771568",
      "1.0000000000000000462592926927148558509846528371174",
      "-1.0000033324487117477570556967955457182270434070525"}},
    {"1", {"nan", "1.0", "nan"}},
    {"1.5", {"nan", "0.79696496170507426715556232188573963591893891744817", "nan"}},
    {"2", {"nan", "0.61803398874989484820458683436563811772030917980576", "nan"}},
    {"10", {"nan", "0.03314610754809261637936528517526656601731211926351", "nan"}},
    {"1e6", {"nan", "0.000000000003000003000003999980999945999879000097000913003167", "nan"}},
    {"1e100", {"nan", "2.9999999999999999045826533414404939951010257015621e-200", "nan"}},
    {"1e300", {"nan", "2.9999999999999996849714384687735033185218336217929e-600", "nan"}},
    {"1.7976931348623157e308",
     {"nan", "9.2830381421477368876890868871043414938429607134144e-617", "nan"}},
};

// The distance of x from the exact root in units of the last place of the double nearest it.
double ulps_from(double x, const char* exact_text) {
    const __float128 exact = strtoflt128(exact_text, nullptr);
    const double nearest = std::fabs(static_cast<double>(exact));
    const double unit = std::nextafter(nearest, INFINITY) - nearest;
    return static_cast<double>(fabsq(x - exact) / unit);
}

// Newton's method converges quadratically from the starting points, so a handful of steps reach
// the root wherever it is; a linear convergence (or a loop that runs out) takes dozens.
constexpr int kQuadraticSteps = 7;

TEST(Libration, EachCollinearPointIsWithinAUnitOfTheExactRoot) {
    for (const Reference& ref : kReferences) {
        const double MU = std::strtod(ref.MU, nullptr);
        const auto L = model::libration_points(MU);
        for (int i = 0; i < 3; ++i) {
            const model::CollinearPoint p = model::collinear_point(i, MU);
            if (std::string_view(ref.x[i]) == "nan") {
                EXPECT_TRUE(std::isnan(L[i].x)) << "L" << i + 1 << ", MU " << ref.MU;
                continue;
            }
            EXPECT_EQ(p.x, L[i].x) << "L" << i + 1 << ", MU " << ref.MU;
            EXPECT_LE(ulps_from(p.x, ref.x[i]), 1.0)
                << "L" << i + 1 << ", MU " << ref.MU << ": " << p.x << " against " << ref.x[i];
            EXPECT_LE(p.newton_steps, kQuadraticSteps) << "L" << i + 1 << ", MU " << ref.MU;
        }
    }
}

// At MU = 1/2 the primaries weigh the same and L1 is at the centre of mass: exactly 0, at once.
TEST(Libration, AtEqualMassesL1IsExactlyTheCentreAndTheOthersMirrorEachOther) {
    const auto L = model::libration_points(0.5);
    EXPECT_EQ(L[0].x, 0.0);
    EXPECT_FALSE(std::signbit(L[0].x));
    EXPECT_EQ(model::collinear_point(0, 0.5).newton_steps, 0);
    EXPECT_EQ(L[1].x, -L[2].x);
    EXPECT_EQ(L[3].x, 0.0);
}

// A tiny MU leaves L1 and L2 a Hill radius from the Moon: found, and on either side of it.
TEST(Libration, TinyMassRatiosStillHaveL1AndL2) {
    for (const double MU : {1e-100, 1e-200, 0x1p-1074}) {
        const auto L = model::libration_points(MU);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(L[i].x)) << "L" << i + 1 << ", MU " << MU;
        }
        EXPECT_LE(L[0].x, 1.0);
        EXPECT_GE(L[1].x, 1.0);
    }
}

// At MU = 1 and above the first primary has no positive mass: L1 and L3 are not given, L2 is the
// equilibrium right of the Moon, and L4 and L5 stay where the triangles put them.
TEST(Libration, WithoutAPositiveFirstMassOnlyL2IsLeftOnTheAxis) {
    for (const double MU : {1.0, 1.5, 1e300}) {
        const auto L = model::libration_points(MU);
        EXPECT_TRUE(std::isnan(L[0].x)) << MU;
        EXPECT_GT(L[1].x, 1 - MU) << MU;
        EXPECT_TRUE(std::isnan(L[2].x)) << MU;
        EXPECT_EQ(L[3].x, 0.5 - MU);
    }
    EXPECT_EQ(model::libration_points(1.0)[1].x, 1.0);
}

}  // namespace
