/*
 * Picks the matrix printer's destination, looking the queue up first, so a folder set beside a
 * queue is ignored; with both empty the destination is default-constructed.
 */
#include "foundation/DestinoMatricial.h"

#include "foundation/ConfiguracaoImplantacao.h"

MatrixDestination DestinoMatricialConfigurado()
{
    const QString fila = ConfiguracaoImplantacaoOpcional(QStringLiteral("VALTRINO_IMPRESSORA_MATRICIAL"));
    if (!fila.isEmpty())
        return MatrixDestination::queue(fila);
    const QString pasta = ConfiguracaoImplantacaoOpcional(QStringLiteral("VALTRINO_IMPRESSORA_MATRICIAL_PASTA"));
    return pasta.isEmpty() ? MatrixDestination{} : MatrixDestination::folder(pasta);
}
