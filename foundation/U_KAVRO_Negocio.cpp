// Business checks of the general routines and the boleto homologation check.
#include "foundation/U_KAVRO.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QPalette>

#include <limits>

namespace {

// A query on the library's alias with its text already set, leaving the caller to bind the
// parameters and open it. It is used as a local variable, so it is released on every way out of a
// function, exceptions included.
struct ConsultaNegocio : Query {
    explicit ConsultaNegocio(const QString &sql) : Query(QStringLiteral("Data_Base")) { SQL->SetText(sql); }
};

} // namespace

// The 0 stands only for a missing row; when the row exists, the column's value is returned as it
// is, without conversion.
Variant RetornaLayoutExportacaoAtivo(double IdLayout)
{
    ConsultaNegocio q(QStringLiteral("SELECT ativo FROM kavro_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    q.ParamByName(QStringLiteral("id_layout_exp")).SetAsFloat(IdLayout);
    q.Open();
    return q.IsEmpty() ? Variant(0) : q.FieldByName(QStringLiteral("ativo")).Value();
}

int RetornaEntidadeAtiva(double IdEntidade)
{
    ConsultaNegocio q(QStringLiteral("SELECT ativa FROM kavro_ven.entidade WHERE id_entidade = :id_entidade"));
    q.ParamByName(QStringLiteral("id_entidade")).SetAsFloat(IdEntidade);
    q.Open();
    // A missing row and an empty field both read 0, so the caller cannot tell an unknown entity
    // from one whose flag is not filled in.
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("ativa")).AsInteger();
}

bool VerificaCategoriaPedidoAtiva(double SequencialCategoria)
{
    // Code 0 means that no category was given, so it is accepted without a query or a message.
    if (SequencialCategoria == 0)
        return true;
    ConsultaNegocio q(QStringLiteral("SELECT Ativa FROM kavro_ven.categoria_pedido\n"
                                     " WHERE sequencial_categoria_pedido = :sequencial_categoria_pedido"));
    q.ParamByName(QStringLiteral("sequencial_categoria_pedido")).SetAsFloat(SequencialCategoria);
    q.Open();
    // The missing category is handled before the field is read, which lets the user see a
    // different message from the one for a deactivated category.
    if (q.IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Categoria não cadastrada!"), QStringLiteral("Atenção"),
                            MsgDlgType::Warning, mbOK);
        return false;
    }
    // Only 1 counts as active; an empty field reads 0 and is refused like any other value.
    if (q.FieldByName(QStringLiteral("Ativa")).AsInteger() != 1) {
        Dialogs::MessageBox(QStringLiteral("Atenção! Esta categoria está desativada!"), QStringLiteral("Atenção"),
                            MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

// An employee record with an empty permission is allowed, because COALESCE turns it into 1. The
// refusal is for a stored 0 or for a login that has no employee record.
void VerificaPermissaoManifestarCTe()
{
    ConsultaNegocio q(QStringLiteral("SELECT COALESCE(cte_permitir_faturar, 1) cte_permitir_faturar\n"
                                     "  FROM kavro_rh.funcionario\n"
                                     " WHERE username = :usuario"));
    // The login is trimmed because the statement compares it with username for equality, and
    // surrounding blanks could prevent a match.
    q.ParamByName(QStringLiteral("usuario")).SetAsString(RetornaUsuario().trimmed());
    q.Open();
    // A login without an employee record reads 0, as an empty field does.
    const int permitido = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("cte_permitir_faturar")).AsInteger();
    if (permitido != 0)
        return;
    Dialogs::MessageDlg(QStringLiteral("O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de "
                                       "Funcionário aba \"Permissões\" sub-aba \"CTe\". Por Favor Verifique!"),
                        MsgDlgType::Warning, mbOK);
    // The exception unwinds the caller too, so the statements after this check run only when the
    // permission exists. A caller that catches it must not go on with the action.
    throw Abort();
}

// The two names are matched differently, though both ignore case: the resource must be equal in
// full, while the API name only has to contain the text. "fiscal" therefore finds an API called
// "Servico Fiscal 2". The text goes into a LIKE pattern, so a percent sign or underscore in
// NomeApi acts as a wildcard.
bool VerificaRecursoIntegracao(const QString &NomeApi, const QString &NomeRecurso)
{
    ConsultaNegocio q(QStringLiteral("SELECT r.nome_recurso\n"
                                     "  FROM kavro_mat.integracao_recurso r\n"
                                     "  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api\n"
                                     " WHERE upper(r.nome_recurso) = upper(:NomeRecurso)\n"
                                     "   AND upper(a.nome) LIKE '%' || upper(:nomeApi) || '%'\n"
                                     "   AND a.url IS NOT NULL"));
    q.ParamByName(QStringLiteral("NomeRecurso")).SetAsString(NomeRecurso);
    q.ParamByName(QStringLiteral("nomeApi")).SetAsString(NomeApi);
    q.Open();
    return !q.IsEmpty();
}

// The decision is made by the database function; its integer goes back to the caller without being
// interpreted here. Parameters are bound by name, so the order of the SQL arguments, company and
// supplier first, need not follow the order of this signature.
int VerificaLiberacaoVencimentoPagar(const QString &NumeroTitulo, const QString &Usuario, DateTime Vencimento,
                                     double Fornecedor, double Empresa)
{
    ConsultaNegocio q(QStringLiteral(
        "SELECT kavro_fin.pkg_titulo_pagar__liberacaovencimentopagar(:codigo_empresa, :codigo_fornecedor,\n"
        "       :numero_titulo, :usuario_liberado, :data_vencimento) LIBERACAO\n"
        "  FROM kavro.dual"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(Empresa);
    q.ParamByName(QStringLiteral("codigo_fornecedor")).SetAsFloat(Fornecedor);
    q.ParamByName(QStringLiteral("numero_titulo")).SetAsString(NumeroTitulo);
    q.ParamByName(QStringLiteral("usuario_liberado")).SetAsString(Usuario);
    q.ParamByName(QStringLiteral("data_vencimento")).SetAsDateTime(Vencimento);
    q.Open();
    return q.FieldByName(QStringLiteral("LIBERACAO")).AsInteger();
}

// The formatting is done by the database function. The statement selects from the configuration
// table, so the function's answer arrives only if that table has a row; without one the result is
// an empty text.
QString RetornaNumeroTituloFormatado(const QString &NumeroTitulo, const QString &Separador, const QString &Formato,
                                     double Parcela, double Empresa)
{
    ConsultaNegocio q(QStringLiteral(
        "SELECT kavro_fin.pkg_titulo_receber__formatanumerotituloreceber(:p_codigo_empresa, :p_numero_titulo,\n"
        "       :p_parcela, :p_separador, :p_formato) NUMERO\n"
        "  FROM kavro.config_kavro"));
    q.ParamByName(QStringLiteral("p_codigo_empresa")).SetAsFloat(Empresa);
    q.ParamByName(QStringLiteral("p_numero_titulo")).SetAsString(NumeroTitulo);
    q.ParamByName(QStringLiteral("p_parcela")).SetAsFloat(Parcela);
    q.ParamByName(QStringLiteral("p_separador")).SetAsString(Separador);
    q.ParamByName(QStringLiteral("p_formato")).SetAsString(Formato);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NUMERO")).AsString();
}

// The tax situation is looked up only when Diferimento is -1 and a code is present. With -1 and an
// empty code the value stays -1, which disables the edit and clears the field just as 0 does.
void HabilitaDiferimento(const QString &CodigoSituacaoTributaria, QWidget *Edit, Field *Campo, int Diferimento)
{
    if (Diferimento == -1 && !CodigoSituacaoTributaria.isEmpty())
        Diferimento = RetornaValorCampo(QStringLiteral("Kavro_fis.Situacao_Tributaria"), QStringLiteral("diferimento"),
                                        QStringLiteral("codigo_situacao_tributaria"), QString(),
                                        CodigoSituacaoTributaria)
                          .toInt();
    const bool habilita = Diferimento == 1;
    // The edit's own palette is copied and only its Base colour replaced, so its other colours
    // stay as they were.
    QPalette cores = Edit->palette();
    cores.setColor(QPalette::Base, habilita ? QColor(Qt::white) : QApplication::palette().color(QPalette::Window));
    Edit->setPalette(cores);
    Edit->setEnabled(habilita);
    // The field is written only when the edit is disabled, so a value left from an earlier tax
    // situation does not remain behind an edit the user cannot change. Enabling keeps the current
    // value, and Campo may be null.
    if (!habilita && Campo)
        Campo->SetAsInteger(0);
}

// The existence of a row for this pair of account and species decides the answer. Exibe controls
// only the message, so a caller can test quietly and still get the same result.
bool VerificaHomologacaoBoleto(const QString &Conta, bool Exibe, double SequencialContaCorrente,
                               double IdEspecieCobranca)
{
    ConsultaNegocio q(QStringLiteral("SELECT hb.versao_patch, COALESCE(hb.homologado, 0) homologado, hb.chave_boleto\n"
                                     "  FROM kavro_fin.homologacao_boleto hb\n"
                                     " WHERE hb.id_especie_cobranca = :id_especie_cobranca\n"
                                     "   AND hb.sequencial_conta_corrente = :sequencial_conta_corrente"));
    q.ParamByName(QStringLiteral("id_especie_cobranca")).SetAsFloat(IdEspecieCobranca);
    q.ParamByName(QStringLiteral("sequencial_conta_corrente")).SetAsFloat(SequencialContaCorrente);
    q.Open();
    if (!q.IsEmpty())
        return true;
    if (Exibe) {
        // The species is padded to five digits for the message, so 7 is shown as 00007.
        QString texto = QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta ") + Conta +
                        QStringLiteral(", espécie de cobrança ") + FormatFloat(QStringLiteral("00000"), IdEspecieCobranca) +
                        QStringLiteral(" #VERSAO_SISTEMA") +
                        QStringLiteral(" e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!");
        texto.replace(QStringLiteral("#VERSAO_SISTEMA"), QString());
        Dialogs::MessageBox(texto, QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning, mbOK);
    }
    return false;
}

int RetornaDiasEmissaoAvulso()
{
    const Variant n = RetornaValorCampo(QStringLiteral("KAVRO_FIS.PARAMETRO_CONTABIL"), QStringLiteral("VALOR_N"),
                                        QStringLiteral("NOME"), {}, Variant(QStringLiteral("p$dias_emissao_titulo_avulso")));
    if (n.isNull())
        return 0;
    // Held as a 16-bit whole number of days, as the parameter always was.
    const std::int64_t dias = n.toInt64();
    // The range is tested on the 64-bit value before it is narrowed: 32767 passes, while 40000
    // raises EConvertError instead of wrapping to another number. Negative values down to -32768
    // pass as well.
    if (dias < std::numeric_limits<qint16>::min() || dias > std::numeric_limits<qint16>::max())
        throw EConvertError(QStringLiteral("Dias de emissão de título avulso fora do intervalo: %1").arg(dias));
    return int(dias);
}

// The function displays nothing; the caller gets the refusal text and decides how to show it. The
// number of days is read from the database on each call, so a changed parameter takes effect at
// the next check.
QString RecusaDataEmissaoAvulso(const Variant &Emissao, DateTime Hoje, const std::function<void()> &Aceita)
{
    // The time of day is dropped here and from the issue date, so a title dated late today is not
    // taken for a future one.
    const DateTime hoje = Hoje.date();
    const DateTime inicio = hoje - RetornaDiasEmissaoAvulso();
    // A null issue date skips the comparison and ends in the same refusal as a date outside the
    // range.
    if (!Emissao.isNull()) {
        const DateTime data = Emissao.toDateTime().date();
        // Both ends are included: with 5 days and today the 20th, the 15th to the 20th are
        // accepted. With 0 days only today is, and with a negative number the start falls after
        // today, so no date is.
        if (data >= inicio && data <= hoje) {
            if (Aceita)
                Aceita();
            return {};
        }
    }
    return QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre %1 e %2")
        .arg(DateToStr(inicio), DateToStr(hoje));
}
