#pragma once

// Removes "$preview.htm" and "$previewc.htm" from the program folder where
// they exist. The preview never writes them; they are cleared at shutdown.
// A missing file or a failed deletion is no error and is not reported.
void deletePreviewFiles();
