/*
 * Builds a hill strip from the component's settings into a mesh that its MeshFilter shows. start
 * prepares the object, then builds in one go or starts a routine that adds a cell at a time. Both
 * ways run buildShape, recolour and updateMesh in that order, since the colours need the vertices
 * and their height range, and the mesh takes the results of all the steps. The crest wall follows
 * once the strip is whole. After that update watches the loop setting and rebuilds each frame
 * while repeatBuild is on.
 */
#include "scenery/GenerateBackground.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenery/ParralaxObject.h"

namespace velvane::scenery {

void GenerateBackground::start() {
    setUp();
    if (buildOverTime) {
        if (drawLine) {
            vv::log::warning("Line Drawing unavailable with Build Over Time. Draw Line has been disabled");
            drawLine = false;
        }
        startRoutine(buildCellByCell());
    } else {
        buildAtOnce();
    }
}

void GenerateBackground::setUp() {
    // The draw advances the shared random state, so switching randomiseCurve changes what later
    // users of that state get.
    randOffset = randomiseCurve ? vv::Random::shared().range(1, 99999) : 0;
    // Has to come before the parallax width below, which uses the corrected xSize.
    checkSizes();
    mesh = vv::Mesh::create(gameObject().name());
    vv::MeshFilter* filter = gameObject().getComponent<vv::MeshFilter>();
    if (!filter) filter = &gameObject().addComponent<vv::MeshFilter>();
    filter->mesh = mesh;
    if (auto* renderer = gameObject().getComponent<vv::MeshRenderer>()) renderer->sortingOrder = orderInLayer;
    if (!myCamera) myCamera = vv::Camera::main();
    // Kept so that update can notice a later change; the ParralaxObject is added only here.
    loopInitial = loop;
    if (loop) {
        auto& parallax = gameObject().addComponent<ParralaxObject>();
        parallax.parallaxAmount = parallaxAmount;
        parallax.loop = true;
        // The width of one copy: 20 columns at an xScale of 1.5 make 30 metres.
        parallax.totalXSize = xScale * static_cast<float>(xSize);
        // The vertices start at x = 0 and run to the right, so the object's origin is the strip's
        // left edge.
        parallax.transformIsNotCentre = true;
        parallax.myCamera = myCamera;
        // A clone that kept this component would run its set-up again and add another
        // ParralaxObject.
        parallax.myComponentsToDeleteOnClones = {vv::Ref<vv::Component>(this)};
    }
}

void GenerateBackground::checkSizes() {
    const std::string layer = gameObject().name();
    if (xSize < kMinStripColumns) {
        vv::log::warning(layer + ": xSize " + std::to_string(xSize) + " cannot make a strip; raised to " +
                         std::to_string(kMinStripColumns));
        xSize = kMinStripColumns;
    }
    if (ySize < kMinStripRows) {
        vv::log::warning(layer + ": ySize " + std::to_string(ySize) + " cannot make a strip; raised to " +
                         std::to_string(kMinStripRows));
        ySize = kMinStripRows;
    }
}

void GenerateBackground::buildShape() {
    StripShape shape = stripShape(*this);
    vertices = std::move(shape.vertices);
    minBGHeight = shape.minBGHeight;
    maxBGHeight = shape.maxBGHeight;
}

void GenerateBackground::recolour() {
    if (colourGradient) colors = stripColors(vertices, myGrad, minBGHeight, maxBGHeight);
}

void GenerateBackground::updateMesh() {
    // Emptied first, so old triangles are never paired with a new, perhaps shorter, vertex list.
    mesh->clear();
    mesh->setVertices(vertices);
    mesh->setTriangles(triangles);
    // Colours count only with one for each vertex; without colourGradient the list is normally
    // empty and the mesh gets none.
    if (colors.size() == vertices.size()) mesh->setColors(colors);
    mesh->recalculateNormals();
}

void GenerateBackground::buildAtOnce() {
    buildShape();
    triangles = stripTriangles(xSize, ySize);
    recolour();
    updateMesh();
    catchOnCrest();
    if (drawLine) drawOutline();
}

void GenerateBackground::catchOnCrest() {
    // Far enough to each side for whatever falls in front of the layer or behind it.
    constexpr float kHalfDepth = 20;
    if (auto* collider = gameObject().getComponent<vv::MeshCollider>())
        collider->setSharedMesh(crestWall(vertices, xSize, kHalfDepth));
}

// All vertices are in place from the start and only triangles arrive bit by bit, six indices a
// cell. Each step uploads the whole mesh again: 20 by 6 cells mean 120 uploads, and at a
// buildDelay of 0.05 about six seconds.
vv::Routine GenerateBackground::buildCellByCell() {
    buildShape();
    const std::vector<int> all = stripTriangles(xSize, ySize);
    triangles.clear();
    for (size_t cell = 0; cell < all.size(); cell += 6) {
        triangles.insert(triangles.end(), all.begin() + static_cast<std::ptrdiff_t>(cell),
                         all.begin() + static_cast<std::ptrdiff_t>(cell + 6));
        recolour();
        updateMesh();
        // This waits after the last cell too, so the crest wall comes one delay after the strip is
        // complete.
        co_await vv::realSeconds(buildDelay);
    }
    catchOnCrest();
}

void GenerateBackground::drawOutline() {
    if (!line) {
        // An existing child is used before a new one is made, so repeated builds do not pile up
        // outlines.
        line = gameObject().find("Outline");
        if (!line) line = engine().createObject("Outline", &gameObject());
    }
    // The points carry the layer's position, so the outline's own frame sits on the world origin.
    line->transform().setPosition({0, 0, 0});
    lineR = line->getComponent<vv::LineRenderer>();
    if (!lineR) lineR = line->addComponent<vv::LineRenderer>();
    vv::LineRenderer& r = *lineR;
    r.useWorldSpace = false;
    r.material = lineMaterial;
    r.setColor(lineColor);
    r.setWidth(lineWidth);
    r.sortingOrder = orderInLayer - 1;
    const vv::Vector3 at = transform().position();
    r.positions.clear();
    for (int v : outlineWalk(vertices, triangles)) r.positions.push_back(vertices[static_cast<size_t>(v)] + at);
}

void GenerateBackground::update() {
    if (loop != loopInitial) {
        // Setting both to false makes the warning appear once, whichever way loop was changed.
        loop = loopInitial = false;
        vv::log::warning("Loop cannot be changed during runtime. Loop has been disabled - please check generated backgrounds");
    }
    if (!repeatBuild) return;
    if (buildOverTime) {
        vv::log::warning("Cannot have Repeat Build & Build Over Time enabled. Build Over Time has been disabled");
        buildOverTime = false;
        // A routine left running would go on appending its cells to the triangles that buildAtOnce
        // has just replaced.
        stopAllRoutines();
    }
    buildAtOnce();
}

} // namespace velvane::scenery
