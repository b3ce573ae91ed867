// The real SDL window on a virtual X server (Xvfb): the frame drawn through it is the
// frame buffer pixel for pixel (each pixel a whole-factor block), keys sent with xdotool
// arrive as their DOS bytes, and the whole program's window shows what kelmo-headless
// draws for the same keys. Skipped when Xvfb, xdotool or xwd is not installed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ImageFiles.h"
#include "platform/CloseRequest.h"
#include "platform/Palette.h"
#include "platform/SdlWindow.h"

namespace kelmo::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool OnPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The first line a shell command prints.
std::string FirstLineOf(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char line[256];
    if (std::fgets(line, sizeof line, pipe) != nullptr) out = line;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Compares a window dump with a 640 x 480 picture of palette indices: every pixel of the
// picture must fill its scale x scale block. Returns the count of wrong window pixels.
long Mismatches(const imagefiles::WindowDump& window, const std::uint8_t* indices, int scale,
                std::string& first) {
  long wrong = 0;
  for (std::uint32_t y = 0; y < window.Height; ++y)
    for (std::uint32_t x = 0; x < window.Width; ++x) {
      const Rgb colour = Palette[indices[(y / scale) * ScreenWidth + x / scale] & 15];
      const std::uint32_t expected = std::uint32_t{colour.R} << 16 | colour.G << 8 | colour.B;
      if (window.Rgb[y * window.Width + x] != expected && wrong++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "window (%u, %u) is %06X, expected %06X", x, y,
                      window.Rgb[y * window.Width + x], expected);
        first = text;
      }
    }
  return wrong;
}

// Ends a child: asked first, killed when it has not ended within a few seconds.
void End(pid_t pid) {
  kill(pid, SIGTERM);
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Each test has a virtual X server of its own. Every child a test starts, the server
// last, is ended in TearDown, also when the test stopped part-way: none is left holding
// the test runner's output.
class VirtualDisplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
      if (!OnPath(tool)) {
        Missing = tool;
        return;
      }
    Folder = fs::temp_directory_path() / ("kelmo-window-" + std::to_string(getpid()));
    fs::create_directories(Folder);
  }
  static void TearDownTestSuite() {
    if (!Folder.empty()) fs::remove_all(Folder);
  }
  void SetUp() override {
    if (!Missing.empty()) GTEST_SKIP() << Missing << " is not installed";
    StartServer();
    ASSERT_GT(Server, 0);
    ASSERT_TRUE(Display >= 0 && fs::exists(Socket())) << "Xvfb did not start";
  }
  void TearDown() override {
    for (const pid_t pid : Children) End(pid);
    Children.clear();
    if (Server > 0) End(Server);
    Server = -1;
  }

  // Xvfb picks a free display itself and tells its number through a pipe, so tests
  // run side by side never race for one.
  void StartServer() {
    int ends[2];
    if (pipe(ends) != 0) return;
    Server = fork();
    if (Server == 0) {
      close(ends[0]);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      const std::string fd = std::to_string(ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", nullptr);
      _exit(127);
    }
    close(ends[1]);
    char number[16] = {};
    std::size_t length = 0;
    while (Server > 0 && length < sizeof number - 1) {
      const ssize_t count = read(ends[0], number + length, sizeof number - 1 - length);
      if (count <= 0 || number[length + count - 1] == '\n') {
        if (count > 0) length += count;
        break;
      }
      length += count;
    }
    close(ends[0]);
    if (length > 0 && number[0] >= '0' && number[0] <= '9') Display = std::atoi(number);
    std::string name = ":";
    name += std::to_string(Display);
    setenv("DISPLAY", name.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
  }

  // Runs a program in a folder with standard input from /dev/null and its output in
  // files there; returns its pid. TearDown ends it if the test has not waited for it.
  pid_t Start(const fs::path& folder, const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      std::freopen("/dev/null", "r", stdin);
      std::freopen("out.txt", "w", stdout);
      std::freopen("err.txt", "w", stderr);
      std::vector<char*> argv;
      for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid > 0) Children.push_back(pid);
    return pid;
  }

  // The exit code, or -1 when the program has not ended within the time (it is then
  // killed).
  int Wait(pid_t pid, std::chrono::seconds limit) {
    std::erase(Children, pid);
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path Socket() const {
    std::string name = "X";  // built in two steps: GCC 12 warns falsely on "X" + to_string
    name += std::to_string(Display);
    return fs::path("/tmp/.X11-unix") / name;
  }

  // The window of a process, focused, once it is visible. The search is repeated: while
  // SDL sets up, a window xdotool looks at may vanish under it, and that search fails.
  static std::string FocusedWindowOf(pid_t pid) {
    std::string window;
    for (int attempt = 0; attempt < 200 && window.empty(); ++attempt) {
      window =
          FirstLineOf("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window.empty()) std::system(("timeout 10 xdotool windowfocus --sync " + window).c_str());
    return window;
  }

  static imagefiles::WindowDump Capture(const std::string& window, const std::string& name) {
    const std::string file = (Folder / name).string();
    std::system(("xwd -silent -id " + window + " -out " + file).c_str());
    return imagefiles::ReadXwd(file);
  }

  static inline std::string Missing;
  static inline fs::path Folder;
  int Display = -1;
  pid_t Server = -1;
  std::vector<pid_t> Children;  // started and not yet waited for
};

// Waits, pumping the window's events, until a key is there or the deadline passes.
bool KeyArrives(Keyboard& keys, Clock::time_point deadline) {
  while (!keys.KeyPressed()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST_F(VirtualDisplay, WindowShowsTheFrameAndGivesDosKeys) {
  FrameBuffer frame;
  for (int c = 0; c < 16; ++c) {
    frame.SetFillStyle(1, static_cast<std::uint8_t>(c));
    frame.Bar(c * 40, 400, c * 40 + 39, 479);
  }
  frame.SetColor(15);
  frame.Line(50, 14, 600, 300);
  frame.OutTextXY(260, 1, "Kelmo - Type curves \x18\x19\x1a\x1b");
  frame.PutPixel(639, 0, 12);

  SdlWindow window(frame);
  std::string error;
  ASSERT_TRUE(window.Open(error)) << error;
  // 1280 x 1024: a factor of 2 fits (1280 x 960), 3 does not.
  EXPECT_EQ(window.Scale(), 2);
  Keyboard& keys = window.Keys();

  std::atomic<bool> found{false};
  std::string id;
  std::thread finder([&] {
    id = FocusedWindowOf(getpid());
    found = true;
  });
  while (!found) {
    keys.KeyPressed();  // keep answering the X server meanwhile
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  finder.join();
  ASSERT_FALSE(id.empty()) << "no visible window found";
  keys.DiscardWaiting();

  const auto dump = Capture(id, "direct.xwd");
  ASSERT_TRUE(dump.Ok);
  ASSERT_EQ(dump.Width, 640u * window.Scale());
  ASSERT_EQ(dump.Height, 480u * window.Scale());
  std::string first;
  EXPECT_EQ(Mismatches(dump, frame.Pixels().data(), window.Scale(), first), 0) << first;

  // One key: how long from starting xdotool until the window has it (an upper bound on
  // the latency, as it includes starting the xdotool process).
  const auto sent = Clock::now();
  std::thread sender([] { std::system("xdotool key Up"); });
  const bool arrived = KeyArrives(keys, Clock::now() + std::chrono::seconds(10));
  const auto latency = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  sender.join();
  ASSERT_TRUE(arrived) << "the Up key did not arrive";
  EXPECT_EQ(keys.ReadKey(), 0);
  EXPECT_EQ(keys.ReadKey(), 72);
  RecordProperty("UpKeyMilliseconds", std::to_string(latency));
  std::printf("Up key arrived %.1f ms after xdotool started\n", latency);

  // Letters in the case typed (text input), control keys, extended keys.
  std::thread typist([] {
    std::system(
        "xdotool key --delay 10 a A 7 space Return Escape BackSpace Tab F1 F10 Left Right Down "
        "Home End Prior Next Insert Delete ctrl+Prior");
  });
  const std::vector<int> Expected = {'a', 'A', '7', ' ', 13, 27, 8,  9,  0,  59, 0,
                                     68,  0,   75,  0,   77, 0,  80, 0,  71, 0,  79,
                                     0,   73,  0,   81,  0,  82, 0,  83, 0,  132};
  std::vector<int> got;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (got.size() < Expected.size() && KeyArrives(keys, deadline)) got.push_back(*keys.ReadKey());
  typist.join();
  EXPECT_EQ(got, Expected);
  window.Close();
}

TEST_F(VirtualDisplay, ProgramWindowMatchesHeadlessForTheSameKeys) {
  const fs::path windowed = Folder / "windowed", headless = Folder / "headless";
  fs::create_directories(windowed);
  fs::create_directories(headless);
  // A folder with a parameter file; the keys select and change a parameter, choose the
  // log/log scale through its choice bar and switch to drawdown against distance.
  const std::string parameters =
      "Leaky\r\nSemilog\r\nTime\r\n300\r\n0.001\r\n500\r\n30\r\n2\r\n400\r\n"
      "100\r\n100\r\n10\r\n0.000694444\r\n1\r\n60\r\n\r\n";
  for (const fs::path& folder : {windowed, headless})
    std::ofstream(folder / "KelmoIn.txt", std::ios::binary) << parameters;
  const std::string keys = "Right Up 4 3 2";

  const pid_t reference =
      Start(headless, {KELMO_HEADLESS_PATH, "--keys", keys, "--screenshot", "ref.png"});
  EXPECT_EQ(Wait(reference, std::chrono::seconds(60)), 2);  // the script runs out at the next wait
  const auto png = imagefiles::ReadPng((headless / "ref.png").string());
  ASSERT_TRUE(png.Ok);
  ASSERT_EQ(png.Indices.size(), 640u * 480u);

  const pid_t program = Start(windowed, {KELMO_PATH});
  const std::string id = FocusedWindowOf(program);
  ASSERT_FALSE(id.empty()) << "kelmo showed no window";
  std::system(("xdotool key --delay 30 " + keys).c_str());
  // The program draws at its own pace: look until the window shows the picture.
  long wrong = -1;
  std::string first;
  for (int attempt = 0; attempt < 40 && wrong != 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto dump = Capture(id, "program.xwd");
    ASSERT_TRUE(dump.Ok);
    ASSERT_EQ(dump.Width % 640, 0u);
    const int scale = static_cast<int>(dump.Width / 640);
    ASSERT_EQ(dump.Height, 480u * scale);
    wrong = Mismatches(dump, png.Indices.data(), scale, first);
  }
  EXPECT_EQ(wrong, 0) << first;
  std::system("xdotool key Escape");
  EXPECT_EQ(Wait(program, std::chrono::seconds(20)), 0);
}

// The window's close button sends the window manager's close request; it acts as Esc,
// so the program ends as after Esc, with exit code 0.
TEST_F(VirtualDisplay, CloseRequestActsAsEsc) {
  const fs::path folder = Folder / "closed";
  fs::create_directories(folder);
  const pid_t program = Start(folder, {KELMO_PATH});
  const std::string id = FocusedWindowOf(program);
  ASSERT_FALSE(id.empty()) << "kelmo showed no window";

  ASSERT_TRUE(test::SendCloseRequest(std::stoul(id)));
  EXPECT_EQ(Wait(program, std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace kelmo::platform
