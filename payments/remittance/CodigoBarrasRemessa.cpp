// The bar-code helpers of the CNAB 240 layouts, apart from the record tables:
// the general check digit comes from the general routines, whose header
// brings the database layer along.
#include "payments/remittance/CodigoBarrasRemessa.h"

#include "boleto/engine/bolCobranca.h"
#include "foundation/U_KAVRO.h"
#include "platform/types/AccentFolding.h"


namespace Cnab240 {

QString CodigoBarras(const RegistroDados &item, bool calculaSemValor)
{
    const QString banco = item.texto(u"CODIGO_BANCO_FORNECEDOR"_qs).rightJustified(3, u'0');
    const QString campoLivre = FoldAccents(item.texto(u"CAMPO_LIVRE"_qs)).toUpper().leftJustified(25, u' ');
    const Currency valorDocumento = item.valor(u"VALOR_DOCUMENTO"_qs);
    if (!calculaSemValor || valorDocumento != Currency()) {
        return banco + u"9"_qs + item.texto(u"DIGITO_CODIGO_BARRA"_qs).left(1).rightJustified(1, u'0')
               + item.texto(u"FATOR_VENCIMENTO"_qs).rightJustified(4, u'0')
               + QString::number(valorDocumento.toCents()).rightJustified(10, u'0') + campoLivre;
    }
    const QString fator =
        QString::number(FatorVencimentoNumero(item.data(u"DATA_VENCIMENTO_ORIGINAL"_qs))).rightJustified(4, u'0');
    const QString valor = QString::number(item.valor(u"VALOR_BRUTO"_qs).toCents()).rightJustified(10, u'0');
    QString codigo = banco + u"90"_qs + fator + valor + campoLivre;
    codigo[4] = QChar(u'0' + CalculaDigitoCodigoBarras(codigo));
    return codigo;
}

} // namespace Cnab240
