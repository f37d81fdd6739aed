// Building a hill strip (shape, triangles, colours, mesh with normals) and its outline walk,
// against a plain loop over the same Perlin samples, for a small 20×6 and a long 400×12 strip.
// Compare within one run: Strip/N over PerlinLoop/N, StripWithOutline/N over PerlinLoop/N.
#include <benchmark/benchmark.h>

#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "scenery/HillStrip.h"

namespace {

using velvane::scenery::StripSettings;

// Depends on the column count alone, so PerlinLoop and build get identical settings for the same
// benchmark argument.
StripSettings strip(int columns) {
    StripSettings s;
    s.xSize = columns;
    s.ySize = columns > 100 ? 12 : 6;
    s.xScale = 0.5f;
    s.yScale = 3;
    s.noiseAmount = 0.08f;
    s.bumpiness = 0.5f;
    s.bumpSize = 0.3f;
    s.loop = true;
    // Integer division: 20 columns give 3, 400 give 66.
    s.degreesOfLoopSmooth = columns / 6;
    s.randOffset = 4321;
    return s;
}

// Two noise samples a point, with x running to xSize inclusive: 20 columns make 21 × 6 = 126
// points and 252 samples, 400 make 401 × 12 = 4,812 points and 9,624 samples.
void PerlinLoop(benchmark::State& state) {
    const StripSettings s = strip(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        for (int y = 1; y <= s.ySize; ++y)
            for (int x = 0; x <= s.xSize; ++x) {
                const float u = static_cast<float>(x + s.randOffset), v = static_cast<float>(y + s.randOffset);
                sum += vv::mathf::perlinNoise(u * s.noiseAmount, v * s.noiseAmount) * s.yScale +
                       vv::mathf::perlinNoise(u * s.bumpiness, v * s.bumpiness) * s.bumpSize;
            }
        // Keeps the compiler from dropping the otherwise unused sum, and the sampling with it.
        benchmark::DoNotOptimize(sum);
    }
}

// The gradient and the mesh object are made once, outside the timed loop; shape, triangles and
// colours are made anew in each iteration because the mesh takes them by move.
void build(benchmark::State& state, bool outline) {
    const StripSettings s = strip(static_cast<int>(state.range(0)));
    const vv::Gradient grad({{vv::Color::black(), 0}, {vv::Color::white(), 1}}, {});
    vv::Mesh mesh;
    for (auto _ : state) {
        velvane::scenery::StripShape shape = velvane::scenery::stripShape(s);
        std::vector<int> triangles = velvane::scenery::stripTriangles(s.xSize, s.ySize);
        auto colors = velvane::scenery::stripColors(shape.vertices, grad, shape.minBGHeight, shape.maxBGHeight);
        // Has to come before the moves below, which give away the vertices and triangles it reads.
        if (outline) benchmark::DoNotOptimize(velvane::scenery::outlineWalk(shape.vertices, triangles));
        mesh.clear();
        mesh.setVertices(std::move(shape.vertices));
        mesh.setTriangles(std::move(triangles));
        mesh.setColors(std::move(colors));
        // Normals follow from the vertices and triangles, so both must be set by now.
        mesh.recalculateNormals();
        benchmark::DoNotOptimize(mesh.normals().data());
    }
}

void Strip(benchmark::State& state) { build(state, false); }
void StripWithOutline(benchmark::State& state) { build(state, true); }

BENCHMARK(PerlinLoop)->Arg(20)->Arg(400);
BENCHMARK(Strip)->Arg(20)->Arg(400);
BENCHMARK(StripWithOutline)->Arg(20)->Arg(400);

} // namespace

BENCHMARK_MAIN();
