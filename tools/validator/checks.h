// The groups of checks. Each reads the content and the rule tables and adds
// its findings to the report; none of them changes the content.
#pragma once

#include "validator/content.h"
#include "validator/report.h"

namespace validator {

void CheckLoading(const Content& c, Report& r);  // files that did not load
void CheckLevel(const Content& c, Report& r);  // level roots, scenes, their structure and plan, doors' reach
void CheckRooms(const Content& c, Report& r);  // what rooms that can hold an alarm or a bear need
void CheckSceneObjects(const Content& c, Report& r);  // doors, switches, appliances, phones, the toy train
void CheckBears(const Content& c, Report& r);         // the bear templates
void CheckOverlay(const Content& c, Report& r);       // phone, map, camera viewer, effects, intro, templates
void CheckAssets(const Content& c, Report& r);        // sounds, pictures, materials
void CheckTexts(const Content& c, Report& r);         // text files, the keys the logic and the labels name
void CheckNames(const Content& c, Report& r);         // behaviour words in names
void CheckFields(const Content& c, Report& r);        // the fields of game components

}  // namespace validator
