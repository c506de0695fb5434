// The recording shim of the converter interface: every mtlDxf* function is defined in the test
// executable, records its call while a recording runs and forwards to the library's own
// function. A test may make a function answer a code of its own, without reaching the library or
// after it, and watch the percents the converter hands the program's progress function. The
// program code under test is unchanged: its calls bind to these definitions at link time.
#pragma once

#include "include/mtl10.h"

#include <functional>
#include <string>
#include <vector>

namespace mtl10_shim {

// Starts a recording anew (every answer and watcher lifted); calls answers what was recorded
// since, as "Name(arg,arg,...)" with texts quoted and pointers as "*".
void start();
void stop();
const std::vector<std::string>& calls();

// From now on the function answers code without calling the library.
void refuse(const std::string& name, int code);
// From now on the function calls the library and then answers code instead of its answer.
void override_answer(const std::string& name, int code);

// Called with every percent the converter reports, before the program's progress function.
void watch_progress(std::function<void(int percent)> watcher);
// The percents reported since start, and the program's answers to them.
const std::vector<int>& percents();
const std::vector<int>& progress_answers();

} // namespace mtl10_shim
