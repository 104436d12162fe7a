#pragma once

// Writes a drawing of the layout as DXF R2000 (AC1015): dxflib writes the header, the layers and the
// other tables it knows, the standard blocks and the lines; written here through its writer are what
// it lacks: the active viewport on the extents, our dimension style, solids, circles and aligned
// dimensions (each with its own block "*D<n>", with the roof normal as extrusion and their points in
// its coordinate system) and the layouts with the paper size.

#include "AcadZeichnung.h"
#include "Exception.h"
#include "MediaNames.h"

#include <QByteArray>

class EDxfExportError : public Exception
{
public:
    using Exception::Exception;
    ~EDxfExportError() override;
};

namespace DxfSchreiber {

// Name of the dimension style every dimension uses: scale 25, suffix "mm".
inline const QString BemassungsStil = QStringLiteral("Talbrix");

// The drawing as DXF text, with the paper size in the plot settings of the paper-space layout.
QByteArray Dxf(const AcadZeichnung::TZeichnung& Zeichnung, const TPapierformat& Papier);
// Writes the bytes as the whole file (an existing file stays untouched when this fails); raises
// EDxfExportError.
void Speichere(const QString& FileName, const QByteArray& Dxf);

} // namespace DxfSchreiber
