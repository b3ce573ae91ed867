#pragma once
// The shared platform stand-ins, under the names the data-file tests use.

#include "support/FakePlatform.h"

namespace kelmo::datafiles::test {

using kelmo::test::FakeConsole;
using kelmo::test::FakeFileSystem;
using kelmo::test::FakeKeyboard;
using kelmo::test::ReadWholeFile;
using kelmo::test::TemporaryWorkingDirectory;
using kelmo::test::WriteWholeFile;

}  // namespace kelmo::datafiles::test
