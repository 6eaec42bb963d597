/*
 * Answers questions about one NF-e with one statement per question and turns the Variant that
 * comes back into a plain value, with a default when it is null. The technical-note look-up opens
 * its own Query because the database alias is a parameter. The note look-ups go through ValorSQL,
 * and the purchase category check through AbreSQL. That check is the one that raises a message and
 * writes to the progress log.
 */
#include "fiscaldocs/nfe/ConsultasNFe.h"

#include "fiscaldocs/nfe/ConsultasNFeSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_eDoc.h"
#include "platform/types/Exception.h"

namespace {

constexpr int CorPasso = 0x000000;

void registraNoLog(const QString &texto)
{
    // F_eDoc may be null, as when no manager window exists; the text is then dropped and the
    // look-up goes on.
    if (F_eDoc)
        F_eDoc->exibirLog(texto, CorPasso);
}

} // namespace

DateTime consultarVigenciaNotaTecnica(const QString &codigo, int empresa, const QString &modelo, double versao,
                                      const QString &ambiente)
{
    return consultarVigenciaNotaTecnicaNaBase(QStringLiteral("Data_Base"), codigo, empresa, modelo, versao, ambiente);
}

DateTime consultarVigenciaNotaTecnicaNaBase(const QString &base, const QString &codigo, int empresa, const QString &modelo,
                                            double versao, const QString &ambiente)
{
    Query q(base);
    q.SQL.SetText(QString::fromUtf8(ConsultasNFeSQL::VigenciaNotaTecnica));
    q.ParamByName(QStringLiteral("codtecnico")).SetValue(Variant(codigo));
    q.ParamByName(QStringLiteral("empresa")).SetValue(Variant(empresa));
    q.ParamByName(QStringLiteral("modelo_documento")).SetValue(Variant(modelo));
    q.ParamByName(QStringLiteral("versao")).SetValue(Variant(versao));
    q.ParamByName(QStringLiteral("ambiente")).SetValue(Variant(ambiente));
    q.Open();
    // No row and a null date both end as the default DateTime, so the caller has a single case to
    // test.
    const Variant data = q.IsEmpty() ? Variant() : q.Fields(0).Value();
    return data.isNull() ? DateTime() : data.toDateTime();
}

QString LetraAmbiente(const QString &rotuloAmbiente)
{
    // The caption is not trimmed, so the letter has to be its very first character.
    return rotuloAmbiente.isEmpty() ? QStringLiteral("P") : rotuloAmbiente.left(1).toUpper();
}

int empresaNotaFiscal(int idNotaFiscal)
{
    // A note whose company is null also gives 0, not just a missing note.
    const Variant empresa = ValorSQL(ConsultasNFeSQL::EmpresaNota, {{"nota", Variant(idNotaFiscal)}});
    return empresa.isNull() ? 0 : empresa.toInt();
}

QString modeloDocumentoNota(int idNotaFiscal)
{
    const Variant modelo = ValorSQL(ConsultasNFeSQL::ModeloNota, {{"nota", Variant(idNotaFiscal)}});
    // The statement's inner join gives no row for a note without a model, so null covers that case
    // and a missing note alike. A blank code is tested apart.
    return modelo.isNull() || modelo.toString().isEmpty() ? QStringLiteral("55") : modelo.toString();
}

int tipoDocumentoNota(int idNotaFiscal)
{
    // 0 is also the inbound type, so a 0 alone does not prove that the note exists.
    const Variant tipo = ValorSQL(ConsultasNFeSQL::TipoDocumentoNota, {{"nota", Variant(idNotaFiscal)}});
    return tipo.isNull() ? 0 : tipo.toInt();
}

void validarCategoriaNotaEntrada(int idNotaFiscal)
{
    registraNoLog(QStringLiteral("Validando Categoria da Nota de Entrada"));
    const auto categoria = AbreSQL(ConsultasNFeSQL::CategoriaNotaEntrada, {{"nota", Variant(idNotaFiscal)}});
    // An empty result passes, which lets through notes of another origin. Both conditions must
    // hold to refuse: the flag is exactly "N" and the movement type is null. The exception skips
    // the closing log line, so a log without it means that the check failed.
    if (!categoria->IsEmpty() && categoria->FieldByName(QStringLiteral("atualiza_estoque_entrada")).AsString() == QStringLiteral("N")
        && categoria->FieldByName(QStringLiteral("tipo_movimentacao_cancelamento")).IsNull())
        throw Exception(QStringLiteral("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                                       "Estorno(Saída) na Categoria da Nota!\r\nCategoria de Entrada: ")
                        + categoria->FieldByName(QStringLiteral("sequencial_categoria_entrada")).AsString() + u'-'
                        + categoria->FieldByName(QStringLiteral("descricao")).AsString());
    registraNoLog(QStringLiteral("Categoria da Nota de Entrada Validada!!"));
}
