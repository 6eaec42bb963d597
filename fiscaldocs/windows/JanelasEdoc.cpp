/*
 * Hands over three factories, one for each window that other subsystems open through an interface.
 * Each ignores the parent widget it is given and returns a new window as a pointer to the
 * interface type.
 */
#include "fiscaldocs/windows/JanelasEdoc.h"

#include "fiscaldocs/windows/U_CartaCorrecaoEletronica.h"
#include "fiscaldocs/windows/U_Consultar_Eventos_NFe.h"
#include "fiscaldocs/windows/U_SEFAZ.h"
#include "foundation/ConsultaSefaz.h"
#include "foundation/U_eDoc.h"

void RegistraJanelasEdocDaBiblioteca()
{
    // The registry window's owner is the application: it lives as long as
    // its caller keeps it.
    RegistraJanelaSEFAZ([](QWidget *) -> std::unique_ptr<::TF_SEFAZ> { return std::make_unique<U_SEFAZ::TF_SEFAZ>(nullptr); });
    // The returned unique_ptr is the sole owner; a Qt parent could delete the window as well.
    RegistraCartaCorrecao([](QWidget *) -> std::unique_ptr<::TF_CartaCorrecaoEletronica> {
        return std::make_unique<U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronica>(nullptr);
    });
    RegistraEventosNFe([](QWidget *) -> std::unique_ptr<::TF_Consultar_Eventos_NFe> {
        return std::make_unique<U_Consultar_Eventos_NFe::TF_Consultar_Eventos_NFe>(nullptr);
    });
}
