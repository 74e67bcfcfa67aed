#include "macro/labels/label_size_rescale.h"

#include <cmath>
#include <string>

#include "macro/host/host_api.h"
#include "macro/model/settings.h"

namespace arvena::labels {

using model::GetSvdBln;
using model::GetSvdRl;
using model::SaveBln;
using model::SaveRl;

void RescaleLabelSizes() {
  if (!host().PGSavevar) return;
  const savevar* sv = host().PGSavevar();
  if (!sv) return;
  const bool hostScales = sv->txtscale != 0;
  if (GetSvdBln("QvzrTxtScale", false) == hostScales) return;
  const double factor = host().scale_get ? host().scale_get(sv->scaleindex) : 0.0;
  // Without a usable plot scale the sizes cannot be converted; the flag stays as it was so that
  // the conversion is made once the scale can be read.
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  for (int n = 1; n <= kTextStyleCount; ++n) {
    const std::string name = "QvzrSl" + std::to_string(n) + "Siz";
    const double size = GetSvdRl(name, 0.0);
    if (size != 0.0) SaveRl(name, hostScales ? size * factor : size / factor);
  }
  SaveBln("QvzrTxtScale", hostScales);
}

}  // namespace arvena::labels
