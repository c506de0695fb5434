// A drawing totalled by definition, made through the workspace: line and area definitions whose
// names begin one another, a name over 20 characters, one without elements, and an element of
// every measured kind with known lengths and areas.
#pragma once

#include "workspace_support.h"

#include <numbers>
#include <string>
#include <vector>

namespace model_test {

// A row as the totals give it.
struct ExpectedTotal {
    std::string name;
    int count;
    double total;
};

// Arc lengths in the engine take pi as 3.1415926.
constexpr double kEnginePi = 3.1415926;
inline const std::string kLongName = "Aussenwand Erdgeschoss 1"; // 24 characters
inline const std::string kUmlautName = "\xD6"
                                       "ffnung"; // "Öffnung" in CP1252

class TotalsTest : public WorkspaceTest {
protected:
    // Makes the definitions the current ones of their tables, one after the other, and creates
    // each one's elements; the line table's current definition is left at "Linendef 1".
    void make_drawing() {
        velmar::CObjDefTable& lines = ws->line_objects;
        lines.Clear();
        for (const std::string& name :
             {std::string("Mauer"), std::string("Mauer 24"), std::string("Linendef 1"),
              std::string("Linendef 10"), kLongName, std::string("Unbenutzt")}) {
            ASSERT_EQ(lines.AddDefinition(0), 1);
            ASSERT_EQ(lines.RenameCurrent(name), 1);
        }
        lines.SelectIndex(0); // "Mauer": two lines, 3 and 4 long
        ASSERT_EQ(ws->CreateLine(100, 100, 103, 100, 1), 1);
        ASSERT_EQ(ws->CreateLine(100, 100, 100, 104, 1), 1);
        lines.SelectIndex(1); // "Mauer 24": a polyline 3 + 4 long and a quarter arc of radius 2
        const kelvo_point path[3] = {{150, 150}, {153, 150}, {153, 154}};
        ASSERT_EQ(ws->CreatePolyline(path, 3, 1), 1);
        ASSERT_EQ(ws->CreateArcByAngle(200, 200, 2, 0, 90, 1), 1);
        lines.SelectIndex(2); // "Linendef 1": one line 5 long
        ASSERT_EQ(ws->CreateLine(120, 120, 123, 124, 1), 1);
        lines.SelectIndex(3); // "Linendef 10": three lines 1 long
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(ws->CreateLine(130 + i, 130, 131 + i, 130, 1), 1);
        lines.SelectIndex(4); // the long name: one line 10 long
        ASSERT_EQ(ws->CreateLine(140, 140, 150, 140, 1), 1);
        lines.SelectIndex(2);

        velmar::CObjDefTable& areas = ws->area_objects;
        areas.Clear();
        for (const std::string& name :
             {kUmlautName, std::string("Decke"), std::string("Decke 2")}) {
            ASSERT_EQ(areas.AddDefinition(0), 1);
            ASSERT_EQ(areas.RenameCurrent(name), 1);
        }
        areas.SelectIndex(0); // "Öffnung": a circle of radius 2
        ASSERT_EQ(ws->CreateCircle(210, 210, 212, 210, 1), 1);
        areas.SelectIndex(1); // "Decke": a rectangle 2 x 3 and a triangle of area 6
        ASSERT_EQ(ws->CreateRectangle(160, 160, 162, 163), 1);
        const kelvo_point triangle[3] = {{170, 170}, {174, 170}, {170, 173}};
        ASSERT_EQ(ws->CreateArea(triangle, 3, 1), 1);
        areas.SelectIndex(2); // "Decke 2": the segment cut off a circle of radius 2 by a quarter
        const kelvo_point pie[3] = {{220, 220}, {222, 220}, {220, 222}};
        ASSERT_EQ(ws->CreatePieFromPoints(pie), 1);
        areas.SelectIndex(1);
    }

    static std::vector<ExpectedTotal> line_rows() {
        return {{"Mauer", 2, 7.0},
                {"Mauer 24", 2, 7.0 + kEnginePi},
                {"Linendef 1", 1, 5.0},
                {"Linendef 10", 3, 3.0},
                {kLongName, 1, 10.0}};
    }
    static std::vector<ExpectedTotal> area_rows() {
        return {{kUmlautName, 1, 4.0 * std::numbers::pi},
                {"Decke", 2, 12.0},
                {"Decke 2", 1, std::numbers::pi - 2.0}};
    }
};

} // namespace model_test
