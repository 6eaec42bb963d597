#pragma once

// Registers how the satellite windows that other subsystems open through
// their interfaces are made: the taxpayer-registry query (TF_SEFAZ of
// foundation/ConsultaSefaz.h, opened by the entity window), the correction
// letters and the NF-e events window (foundation/U_eDoc.h, opened by the
// purchase list). The library runs it when it is loaded.
void RegistraJanelasEdocDaBiblioteca();
