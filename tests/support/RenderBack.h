#pragma once
// Figures rendered back to pixels for the tests: an SVG through rsvg-convert, a PDF
// through pdftoppm, a PNG decoded with libpng; all to 8-bit RGB. Also the text layer of a
// PDF through pdftotext. Each tool may be absent: the calls then return nullopt and
// ToolAvailable says so, for GTEST_SKIP.

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::renderback {

struct RgbImage {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;  // 3 bytes a pixel, row by row

  struct Pixel {
    int R = 255, G = 255, B = 255;
  };
  // White beyond the edges, as the page around the figure would be.
  Pixel At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                               static_cast<std::size_t>(x));
    return {Rgb[i], Rgb[i + 1], Rgb[i + 2]};
  }
};

inline bool ToolAvailable(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::optional<RgbImage> DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.Width = static_cast<int>(image.width);
  out.Height = static_cast<int>(image.height);
  out.Rgb.resize(PNG_IMAGE_SIZE(image));
  // Transparent pixels are composed over white.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, out.Rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// A scratch folder, removed with everything in it when the value goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-figure-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!Path_.empty()) std::filesystem::remove_all(Path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string File(const std::string& name) const {
    return (std::filesystem::path(Path_) / name).string();
  }
  bool Ok() const { return !Path_.empty(); }

 private:
  std::string Path_;
};

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

inline std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// At `scale` pixels a page unit (an SVG user unit, a PDF point). Cairo sizes its SVG pages
// in points, hence 72 dots an inch.
inline std::optional<RgbImage> RenderSvg(const std::string& svg, double scale) {
  ScratchFolder folder;
  const std::string path = folder.File("figure.svg"), out = folder.File("figure.png");
  if (!folder.Ok() || !WriteBytes(path, svg)) return std::nullopt;
  const std::string command = "rsvg-convert --dpi-x 72 --dpi-y 72 --zoom " + std::to_string(scale) +
                              " --background-color white -o '" + out + "' '" + path +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  const auto png = ReadBytes(out);
  return png ? DecodePng(*png) : std::nullopt;
}

inline std::optional<RgbImage> RenderPdf(const std::string& pdf, double scale) {
  ScratchFolder folder;
  const std::string base = folder.File("page"), path = folder.File("figure.pdf");
  const std::string dpi = std::to_string(static_cast<int>(72 * scale));
  if (!folder.Ok() || !WriteBytes(path, pdf)) return std::nullopt;
  const std::string command =
      "pdftoppm -png -singlefile -r " + dpi + " '" + path + "' '" + base + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  const auto png = ReadBytes(base + ".png");
  return png ? DecodePng(*png) : std::nullopt;
}

inline std::optional<std::string> PdfText(const std::string& pdf) {
  ScratchFolder folder;
  const std::string path = folder.File("figure.pdf"), text = folder.File("figure.txt");
  if (!WriteBytes(path, pdf)) return std::nullopt;
  if (std::system(("pdftotext -enc UTF-8 '" + path + "' '" + text + "' >/dev/null 2>&1").c_str()) !=
      0)
    return std::nullopt;
  return ReadBytes(text);
}

}  // namespace kelmo::renderback
