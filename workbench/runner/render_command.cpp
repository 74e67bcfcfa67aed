// arvena render: the drawing as a PNG, SVG or PDF file.
#include <memory>

#include "workbench/files/render.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"

namespace arvena::wb::runner {

namespace {

struct RenderArgs {
  DrawingSource source;
  std::string out;
  int width = 1600;
  // Either empty, for no chosen area, or the four numbers X1 Y1 X2 Y2; the option's expected(4) is
  // what makes indexes 0 to 3 valid in runRender.
  std::vector<double> window;
  bool black = false;
};

void runRender(const RenderArgs& args) {
  std::string error;
  // Checked before the drawing is opened, so a file name that cannot be rendered ends the command
  // at once; failCommand throws, so nothing after it runs.
  if (!files::renderableFormat(args.out, &error)) failCommand(error);
  openSource(args.source);
  files::RenderOptions options;
  options.width = args.width;
  options.background = args.black ? files::Background::black : files::Background::white;
  if (!args.window.empty()) {
    options.window =
        files::DrawingArea{args.window[0], args.window[1], args.window[2], args.window[3]};
    // With no margin added, the picture covers just the area asked for.
    options.margin = 0;
  }
  if (!files::renderToFile(args.out, options, &error)) failCommand(error);
}

}  // namespace

void addRenderCommand(CLI::App& app) {
  auto args = std::make_shared<RenderArgs>();
  CLI::App* cmd = app.add_subcommand("render", "Draw the drawing into a PNG, SVG or PDF file");
  addSourceOptions(*cmd, args->source);
  cmd->add_option("--out", args->out, "Image file to write: .png, .svg or .pdf")->required();
  // A width of 0 or 16385 is refused while parsing, before the callback runs.
  cmd->add_option("--width", args->width, "Width in pixels (PNG), units (SVG) or points (PDF)")
      ->check(CLI::Range(1, 16384));
  cmd->add_option("--window", args->window,
                  "Show only this area of the drawing: X1 Y1 X2 Y2 in drawing units")
      ->expected(4);
  cmd->add_flag("--black", args->black, "Black background instead of white");
  cmd->callback([args] { runRender(*args); });
}

}  // namespace arvena::wb::runner
