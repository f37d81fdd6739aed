#pragma once
// A layer of generated hills behind an orthographic camera: builds its strip mesh (see
// HillStrip.h) into the object's MeshFilter before the first frame, at once or a cell at a
// time, colours it by height, outlines its border with a child "Outline", and with loop adds a
// ParralaxObject that repeats the layer to both sides. The object carries a MeshFilter and a
// MeshRenderer whose material the scene gives (unlit vertex colour, transparent queue). A
// MeshCollider the scene puts beside them gets a wall on the crest once the strip is whole
// (crestWall in HillStrip.h), for rain and snow to land on; the copies share it.
// Sizes in columns and rows; xScale is metres a column, rows are a metre apart.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector.h"
#include "scenery/HillStrip.h"

namespace vv {
class Camera;
class GameObject;
class LineRenderer;
class Material;
class Mesh;
} // namespace vv

namespace velvane::scenery {

// The strip's own settings (xSize, xScale, yScale, noiseAmount, bumpiness, bumpSize, offsetX,
// loop, degreesOfLoopSmooth, ySize, randOffset) are the StripSettings it is.
class GenerateBackground : public vv::Behaviour<GenerateBackground>, public StripSettings {
public:
    bool repeatBuild = false;
    bool colourGradient = false;
    vv::Gradient myGrad;
    bool randomiseCurve = false;
    bool buildOverTime = false;
    float buildDelay = 0; // real seconds between cells
    bool drawLine = false;
    vv::Color lineColor = vv::Color::white();
    float lineWidth = 0.1f; // metres
    std::shared_ptr<vv::Material> lineMaterial;
    vv::Ref<vv::Camera> myCamera;
    float parallaxAmount = 1;
    int orderInLayer = 0;
    bool loopInitial = false;
    float minBGHeight = 0;
    float maxBGHeight = 0;
    std::vector<vv::Color> colors;
    std::vector<vv::Vector3> vertices;
    std::vector<int> triangles;
    std::shared_ptr<vv::Mesh> mesh;
    vv::Ref<vv::GameObject> line;
    vv::Ref<vv::LineRenderer> lineR;

    void start() override;
    void update() override;

private:
    void setUp();
    // Raises sizes a strip cannot be built with, saying so.
    void checkSizes();
    void buildShape();
    void recolour();
    void updateMesh();
    void drawOutline();
    void catchOnCrest();
    void buildAtOnce();
    vv::Routine buildCellByCell();
};

} // namespace velvane::scenery
