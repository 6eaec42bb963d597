/*
 * Decides whether a financial parameter record and its child rows may be saved, and fills columns
 * the user does not type. RegrasGravacaoParametro runs the record's rules in a fixed order on one
 * dataset row: codes become keys, blanks get defaults, and the first violation leaves by
 * exception, either RecusaParametro with a message and column, or Abort when the user declines a
 * question. The Valida functions do the same for child rows and window fields. Small helpers read
 * fields, run one-value queries on Data_Base and throw. Changes already made to the row are not
 * undone here when a later rule refuses.
 */
#include "finparams/ParametroFinanceiroRegras.h"

#include "finparams/ParametroFinanceiroSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"

#include <initializer_list>
#include <utility>

namespace {

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// The first column of the first row of a statement on Data_Base; null without rows.
Variant valor(const QString &sql, Binds binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    for (const auto &[nome, v] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q.Open();
    // No rows and a null first column both come back as null, so a caller can't tell them apart.
    // The callers here read the result as a number and compare it with 0.
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

Variant valor(const char *sql, Binds binds) { return valor(QString::fromUtf8(sql), binds); }

Field &campo(DataSet &P, const char *nome) { return P.FieldByName(QString::fromLatin1(nome)); }

// Blanks count as empty, a typed 0 does not; rules where 0 also means nothing go through inteiro.
bool vazio(const Field &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

// Reads an empty field as 0, so a flag never set counts as off.
int inteiro(const Field &f) { return vazio(f) ? 0 : f.AsInteger(); }

// Ends the rule by throwing, and [[noreturn]] lets the callers go on without an else. col names
// the field concerned and pagina its page; both may be null and then become empty texts. pagina is
// read as UTF-8 because names such as "Liquidação Títulos" have accents.
[[noreturn]] void recusa(const QString &mensagem, MsgDlgType tipo, const char *col = nullptr, const char *pagina = nullptr)
{
    throw RecusaParametro(mensagem, tipo, col ? QString::fromLatin1(col) : QString(),
                          pagina ? QString::fromUtf8(pagina) : QString());
}

// Without a callback no field counts as focused, so the checks that depend on this run in full.
bool comFoco(const ContextoRegrasParametro &C, const char *col)
{
    return C.CampoComFoco && C.CampoComFoco(QString::fromLatin1(col));
}

// Trims the typed code and returns the species' SEQUENCIAL_ESPECIE_TITULO, the key that the record
// stores. Both species rules take a null result as an unknown code.
Variant especiePorCodigo(const QString &codigo)
{
    return RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_TITULO"), QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                             QStringLiteral("CODIGO_ESPECIE"), QString(), codigo.trimmed());
}

// Looks for the id within one process only: a text that exists under process 1 alone is not found
// when 9 is asked for.
bool existeAutoTexto(const Field &id, int processo)
{
    return valor("SELECT COUNT(*) FROM KAVRO.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :id AND ID_PROCESSO_NOTIFICACAO = :p",
                 {{"id", id.Value()}, {"p", processo}})
               .toInt() > 0;
}

const QString naoLocalizada = QStringLiteral("ATENÇÃO! Espécie Título não localizado. Por favor verifique.");

// 1. The species typed by code. A code that names no species is refused
// rather than stored as no species at all.
void especies(DataSet &P)
{
    const std::pair<const char *, const char *> pares[] = {
        {"CODIGO_ESPECIE", "SEQUENCIAL_ESPECIE_CHEQUE"},
        {"CODIGO_ESPECIE_CONVERSAO", "ESPECIE_TITULO_CONVERSAO"},
        {"CODIGO_ESPECIE_PROMISSORIA", "ESPECIE_TITULO_PROMISSORIA"},
    };
    for (const auto &[codigo, chave] : pares) {
        if (vazio(campo(P, codigo))) {
            // Emptying the code has to empty the key as well, or the record would go on pointing
            // at the old species.
            campo(P, chave).Clear();
            continue;
        }
        const Variant seq = especiePorCodigo(campo(P, codigo).AsString());
        // Tested before the key is written, so a refused code leaves the former key in place,
        // while keys of earlier pairs have already been set.
        if (seq.isNull())
            recusa(naoLocalizada, MsgDlgType::Warning, codigo);
        campo(P, chave).SetValue(seq);
    }
}

// Requires a company and refuses it when another record already has it. A new record has no
// ID_PARAMETRO yet, so 0 stands in for null, with which an SQL comparison is never true.
void empresa(DataSet &P)
{
    if (vazio(campo(P, "CODIGO_EMPRESA")))
        recusa(QStringLiteral("Empresa não informada, verifique!"), MsgDlgType::Warning, "CODIGO_EMPRESA");
    // Every reader takes the one row of its company.
    if (valor(ParametroFinanceiroSQL::OutraLinhaDaEmpresa,
              {{"codigo_empresa", campo(P, "CODIGO_EMPRESA").Value()},
               {"id_parametro", campo(P, "ID_PARAMETRO").IsNull() ? Variant(0) : campo(P, "ID_PARAMETRO").Value()}})
            .toInt() > 0)
        recusa(QStringLiteral("Já existe parâmetro financeiro cadastrado para esta empresa, verifique!"),
               MsgDlgType::Warning, "CODIGO_EMPRESA");
}

// 3. Ledger accounts typed by number.
void contas(DataSet &P)
{
    // numero is the column the user types, chave the column that stores the account's key, and
    // nome the wording put into the last-level message.
    struct Conta {
        const char *numero, *chave, *nome;
    };
    static const Conta contas[] = {
        {"CONTA_PA1", "PAG_ACRESCIMO1", "acréscimo 1 (Contas a Pagar)"},
        {"CONTA_PA2", "PAG_ACRESCIMO2", "acréscimo 2 (Contas a Pagar)"},
        {"CONTA_PD1", "PAG_DESCONTO1", "desconto 1 (Contas a Pagar)"},
        {"CONTA_PD2", "PAG_DESCONTO2", "desconto 2 (Contas a Pagar)"},
        {"CONTA_RA1", "REC_ACRESCIMO1", "acréscimo 1 (Contas a Receber)"},
        {"CONTA_RA2", "REC_ACRESCIMO2", "acréscimo 2 (Contas a Receber)"},
        {"CONTA_RD1", "REC_DESCONTO1", "desconto 1 (Contas a Receber)"},
        {"CONTA_RD2", "REC_DESCONTO2", "desconto 2 (Contas a Receber)"},
        {"NUMERO_CONTA_JUROS_BOLETO", "CONTA_JUROS_BOLETO", "Juros Boleto (Contas a Receber)"},
    };
    for (const Conta &c : contas) {
        if (vazio(campo(P, c.numero))) {
            campo(P, c.chave).Clear();
            continue;
        }
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(ParametroFinanceiroSQL::ValidaConta));
        q.ParamByName(QStringLiteral("numero_conta")).SetAsString(campo(P, c.numero).AsString().trimmed());
        q.ParamByName(QStringLiteral("codigo_empresa")).SetValue(campo(P, "CODIGO_EMPRESA").Value());
        q.Open();
        // An account of no company of the group would be stored as no account.
        if (q.IsEmpty())
            recusa(QStringLiteral("Conta não cadastrada para esta empresa!"), MsgDlgType::Warning, c.numero,
                   "Liquidação Títulos");
        // The field's look-up describes parent accounts too, so they are stopped here. For
        // CONTA_PA1 the message reads "A conta acréscimo 1 (Contas a Pagar) não é do último nível
        // !".
        if (q.FieldByName(QStringLiteral("POSSUI_FILHOS")).AsInteger() > 0)
            recusa(QStringLiteral("A conta %1 não é do último nível !").arg(QString::fromUtf8(c.nome)),
                   MsgDlgType::Error, c.numero, "Liquidação Títulos");
        campo(P, c.chave).SetValue(q.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    }
}

// Each end of the history period has its own choice: 'D' needs the date and 'N' the number of
// days, the letters that EscolhaHistorico gives. Any other letter asks for nothing. With
// HistoricoInicio 'D' and HistoricoFim 'N', DATA_INICIO_HISTORICO_CLIENTE and
// DIA_FIM_HISTORICO_CLIENTE are required, and the other two columns are not looked at.
void historico(DataSet &P, const ContextoRegrasParametro &C)
{
    if (C.HistoricoInicio == 'D' && vazio(campo(P, "DATA_INICIO_HISTORICO_CLIENTE")))
        recusa(QStringLiteral("O Campo \"Desde\" não pode ficar em branco."), MsgDlgType::Custom,
               "DATA_INICIO_HISTORICO_CLIENTE", "Geral");
    if (C.HistoricoInicio == 'N' && vazio(campo(P, "DIA_INICIO_HISTORICO_CLIENTE")))
        recusa(QStringLiteral("O Campo \"Anterior à\" não pode ficar em branco."), MsgDlgType::Custom,
               "DIA_INICIO_HISTORICO_CLIENTE", "Geral");
    if (C.HistoricoFim == 'D' && vazio(campo(P, "DATA_FIM_HISTORICO_CLIENTE")))
        recusa(QStringLiteral("O Campo \"Até\" não pode ficar em branco."), MsgDlgType::Custom,
               "DATA_FIM_HISTORICO_CLIENTE", "Geral");
    if (C.HistoricoFim == 'N' && vazio(campo(P, "DIA_FIM_HISTORICO_CLIENTE")))
        recusa(QStringLiteral("O Campo \"Após\" não pode ficar em branco."), MsgDlgType::Custom,
               "DIA_FIM_HISTORICO_CLIENTE", "Geral");
}

// The code is optional; when present it must name a settlement type with RECEBER, PAGAR and
// GERAR_ESTORNO_COMISSAO all 0. The look-up entry of the column carries the same condition, so a
// change belongs in both places.
void devolucaoIntegral(DataSet &P)
{
    if (vazio(campo(P, "CODIGO_BAIXA_DEV_INTEGRAL")))
        return;
    if (valor("SELECT COUNT(*) FROM KAVRO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :c AND RECEBER = 0 AND PAGAR = 0 "
              "AND GERAR_ESTORNO_COMISSAO = 0",
              {{"c", campo(P, "CODIGO_BAIXA_DEV_INTEGRAL").Value()}})
            .toInt() == 0)
        recusa(QStringLiteral("Código Baixa de Devolução Integral Inválido !"), MsgDlgType::Error,
               "CODIGO_BAIXA_DEV_INTEGRAL", "Instruções");
}

// A kind of surcharge or discount may be ticked in slot 1, in slot 2 or in neither, but not in
// both. With PAG_ACRESCIMO1_MULTA and PAG_ACRESCIMO2_MULTA both 1, the message names Multa, Contas
// a Pagar, Acréscimo 1 and Acréscimo 2, and points at the first column. A null tick counts as 0.
void tiposDuplicados(DataSet &P)
{
    struct Par {
        const char *a, *b, *nome, *lado, *quais;
    };
    static const Par pares[] = {
        {"PAG_ACRESCIMO1_MULTA", "PAG_ACRESCIMO2_MULTA", "Multa", "Pagar", "Acréscimo"},
        {"PAG_ACRESCIMO1_MORA", "PAG_ACRESCIMO2_MORA", "Mora Diária", "Pagar", "Acréscimo"},
        {"PAG_ACRESCIMO1_OUTROS", "PAG_ACRESCIMO2_OUTROS", "Outros Acresc.", "Pagar", "Acréscimo"},
        {"PAG_DESCONTO1_DESCONTO_ATE", "PAG_DESCONTO2_DESCONTO_ATE", "Desconto Até", "Pagar", "Desconto"},
        {"PAG_DESCONTO1_DESCONTO_DIARIO", "PAG_DESCONTO2_DESCONTO_DIARIO", "Desconto Diário", "Pagar", "Desconto"},
        {"PAG_DESCONTO1_ABATIMENTO", "PAG_DESCONTO2_ABATIMENTO", "Abatimento", "Pagar", "Desconto"},
        {"REC_ACRESCIMO1_MULTA", "REC_ACRESCIMO2_MULTA", "Multa", "Receber", "Acréscimo"},
        {"REC_ACRESCIMO1_MORA", "REC_ACRESCIMO2_MORA", "Mora Diária", "Receber", "Acréscimo"},
        {"REC_DESCONTO1_DESCONTO_ATE", "REC_DESCONTO2_DESCONTO_ATE", "Desconto Até", "Receber", "Desconto"},
    };
    for (const Par &p : pares)
        if (inteiro(campo(P, p.a)) == 1 && inteiro(campo(P, p.b)) == 1)
            recusa(QStringLiteral("O campo %1 (Contas a %2) não poderá estar selecionado para o %3 1 e %3 2 ao mesmo tempo!")
                       .arg(QString::fromUtf8(p.nome), QString::fromUtf8(p.lado), QString::fromUtf8(p.quais)),
                   MsgDlgType::Warning, p.a, "Liquidação Títulos");
}

// Applies only with the unified chart of accounts, where a commitment code has to be a valid
// account number of the company. ValidaEmpenho uses the same statement for its rows.
void empenhoConversao(DataSet &P, const ContextoRegrasParametro &C)
{
    if (!C.PlanoContasUnificado || vazio(campo(P, "EMPENHO_CONVERSAO_PAGAR")))
        return;
    if (valor(ParametroFinanceiroSQL::EmpenhoContaValida,
              {{"codigo_empenho", campo(P, "EMPENHO_CONVERSAO_PAGAR").AsString().trimmed()},
               {"codigo_empresa", campo(P, "CODIGO_EMPRESA").Value()}})
            .toInt() == 0)
        recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                              "É necessário configurá-la no cadastro de Plano de Contas! "),
               MsgDlgType::Error, "EMPENHO_CONVERSAO_PAGAR", "Geral");
}

// Fills a blank separator or format with its default once the user agrees, then tries out a pair
// that isn't the default. Confirma is called without a test, so the context has to supply it,
// unlike Avisa and CampoComFoco, which may be empty.
void sufixo(DataSet &P, const ContextoRegrasParametro &C)
{
    Field &sep = campo(P, "SEPARADOR_SUFIXO_PARCELA");
    Field &fmt = campo(P, "FORMATO_SUFIXO_PARCELA");
    if (sep.AsString().trimmed().isEmpty()) {
        // Declining ends the save through Abort rather than a refusal, so no message, column or
        // page goes with it.
        if (!C.Confirma(QStringLiteral("O campo Separador Sufixo (Contas a Receber) não pode ser vazio! Desejá que esse "
                                       "campo seja preenchido com o padrão '-'?")))
            throw Abort();
        sep.SetAsString(QStringLiteral("-"));
    }
    if (fmt.AsString().trimmed().isEmpty()) {
        if (!C.Confirma(QStringLiteral("O campo Formato Sufixo (Contas a Receber) não pode ser vazio! Desejá que esse "
                                       "campo seja preenchido com o padrão '999'?")))
            throw Abort();
        fmt.SetAsString(QStringLiteral("999"));
    }
    // The standard pair "-" and "999" needs no trial. Others, such as "-" with "99", are used to
    // format a sample number, and an empty result means they can't be used. The separator is
    // trimmed for this comparison and the format isn't, so "999 " is tried as well.
    if (sep.AsString().trimmed() != QLatin1String("-") || fmt.AsString() != QLatin1String("999")) {
        if (RetornaNumeroTituloFormatado(QStringLiteral("1"), sep.AsString(), fmt.AsString(), 1,
                                         campo(P, "CODIGO_EMPRESA").Value().toDouble())
                .isEmpty())
            recusa(QStringLiteral("O formato informado para o Sufixo das Parcelas não é válido! Favor corrigir para "
                                  "continuar! "),
                   MsgDlgType::Error, "FORMATO_SUFIXO_PARCELA", "Geral");
    }
}

// A code in ID_AUTO_TEXTO_INADIMPLENCIA that isn't found only brings a warning and the save goes
// on, while ID_AUTO_TEXTO_REPROVA can stop it. Neither is reported as not found while its own
// field has the focus.
void autoTextos(DataSet &P, const ContextoRegrasParametro &C)
{
    Field &inad = campo(P, "ID_AUTO_TEXTO_INADIMPLENCIA");
    // Avisa may be unset, and then the warning is dropped. The exception object is only handed
    // over here, not thrown.
    if (inteiro(inad) > 0 && !existeAutoTexto(inad, 1) && !comFoco(C, "ID_AUTO_TEXTO_INADIMPLENCIA") && C.Avisa)
        C.Avisa(RecusaParametro(QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique."),
                                MsgDlgType::Warning, QStringLiteral("ID_AUTO_TEXTO_INADIMPLENCIA"),
                                QStringLiteral("Geral")));

    Field &reprova = campo(P, "ID_AUTO_TEXTO_REPROVA");
    // Comes before the existence test and ignores the focus: while OBRIG_APROV_RECEBER_MANUAIS is
    // on, a blank, 0 or negative code is refused in any case.
    if (inteiro(campo(P, "OBRIG_APROV_RECEBER_MANUAIS")) > 0 && inteiro(reprova) <= 0)
        recusa(QStringLiteral("ATENÇÃO! Auto Texto Quando Reprovado não informado. Por favor verifique."),
               MsgDlgType::Warning, "ID_AUTO_TEXTO_REPROVA", "Geral");
    if (inteiro(reprova) > 0 && !existeAutoTexto(reprova, 9) && !comFoco(C, "ID_AUTO_TEXTO_REPROVA"))
        recusa(QStringLiteral("ATENÇÃO! Auto Texto Quando Reprovado não localizado. Por favor verifique."),
               MsgDlgType::Warning, "ID_AUTO_TEXTO_REPROVA", "Geral");
}

// Blank is allowed. Otherwise the row is read once and tested in turn for existence, RECEBER and
// TIPO, so each failure has its own message; a COUNT over all the conditions could only say that
// the code doesn't fit. The look-up entry filters by RECEBER = 1 and TIPO = 'V'.
void tipoBaixaConversao(DataSet &P)
{
    Field &tipo = campo(P, "TIPO_BAIXA_COMPLEMENTO_BOLETO");
    if (vazio(tipo))
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT RECEBER, TIPO FROM KAVRO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :c"));
    q.ParamByName(QStringLiteral("c")).SetValue(tipo.Value());
    q.Open();
    if (q.IsEmpty())
        recusa(QStringLiteral("Tipo Baixa Conversão não encontrado! "), MsgDlgType::Error, "TIPO_BAIXA_COMPLEMENTO_BOLETO");
    if (q.FieldByName(QStringLiteral("RECEBER")).AsInteger() == 0)
        recusa(QStringLiteral("O Tipo Baixa Conversão precisa estar configurado para operações no \"Contas a Receber\"! "
                              "Por favor, verifique! "),
               MsgDlgType::Error, "TIPO_BAIXA_COMPLEMENTO_BOLETO");
    if (q.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("V"))
        recusa(QStringLiteral("O Tipo Baixa Conversão precisa ser do Tipo Conversão! Por favor, verifique! "),
               MsgDlgType::Error, "TIPO_BAIXA_COMPLEMENTO_BOLETO");
}

// Works like especies for one more code, except that an unknown code also clears the stored key.
// That has to happen before recusa, which throws.
void especieDiferenca(DataSet &P)
{
    Field &codigo = campo(P, "CODIGO_ESPECIE_TITULO_DIF");
    Field &chave = campo(P, "ESPECIE_TITULO_REC_DIF_PGTO");
    if (vazio(codigo)) {
        chave.Clear();
        return;
    }
    const Variant seq = especiePorCodigo(codigo.AsString());
    if (seq.isNull()) {
        chave.Clear();
        recusa(naoLocalizada, MsgDlgType::Warning, "CODIGO_ESPECIE_TITULO_DIF");
    }
    chave.SetValue(seq);
}

// The term only matters while SOLICITA_MOTIVO_ALT_LIMITE_CRE is 1; then a blank counts as 0 and is
// refused along with 0 and negative numbers, so 1 is the smallest accepted.
void prazoCredito(DataSet &P)
{
    if (inteiro(campo(P, "SOLICITA_MOTIVO_ALT_LIMITE_CRE")) == 1 && inteiro(campo(P, "PRAZO_AVALIACAO_CREDITO")) <= 0)
        recusa(QStringLiteral("Atenção! É necessário informar a quantidade de dias do Prazo de avaliação do crédito."),
               MsgDlgType::Warning, "PRAZO_AVALIACAO_CREDITO", "Geral");
}

// With the control off, the occurrence is emptied and nothing else is asked. With it on, three
// things are required in turn: an occurrence, its existence in OCORRENCIA_PAGAR, and at least one
// fixed day for the company.
void diasFixos(DataSet &P, int pendentes)
{
    Field &ocorrencia = campo(P, "OCORRENCIA_PAGAR_DIAS_FIXOS");
    if (inteiro(campo(P, "UTILIZA_CTRL_VECTO_DIAS_FIXOS")) != 1) {
        ocorrencia.Clear();
        return;
    }
    if (vazio(ocorrencia))
        recusa(QStringLiteral("Atenção! É obrigatório informar a Ocorrência Pagar referênte ao controle de vencimento em "
                              "dias fixos."),
               MsgDlgType::Error, "OCORRENCIA_PAGAR_DIAS_FIXOS", "Vencimentos");
    if (valor("SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :o", {{"o", ocorrencia.Value()}})
            .toInt() == 0)
        recusa(QStringLiteral("Atenção! Ocorrência Pagar do controle de vencimento em dias fixos não localizado. Por "
                              "favor verifique."),
               MsgDlgType::Error, "OCORRENCIA_PAGAR_DIAS_FIXOS", "Vencimentos");
    // A pendentes other than 0 is enough, and the query is then skipped. With pendentes 0 and no
    // row for the company the save is refused; with pendentes 2 it passes even if the table is
    // empty.
    if (pendentes == 0 &&
        valor("SELECT COUNT(*) FROM KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO WHERE CODIGO_EMPRESA = :e",
              {{"e", campo(P, "CODIGO_EMPRESA").Value()}})
                .toInt() == 0)
        recusa(QStringLiteral("Atenção! É obrigatório informar os Dias Fixos Vencimento. Por favor verifique."),
               MsgDlgType::Error, "UTILIZA_CTRL_VECTO_DIAS_FIXOS", "Vencimentos");
}

// The code is mandatory while GERAR_INSTRUCAO_BAIXA_BANCO is on, and once filled it is compared
// with the sales parameters whatever the flag says. A difference doesn't forbid the save, it only
// needs the user's consent.
void instrucaoRetirada(DataSet &P, const ContextoRegrasParametro &C)
{
    const QString quebra = QStringLiteral("\r\n");
    Field &codigo = campo(P, "CODIGO_INSTRUCAO_BAIXA_BANCO");
    if (inteiro(campo(P, "GERAR_INSTRUCAO_BAIXA_BANCO")) > 0 && vazio(codigo))
        recusa(QStringLiteral("ATENÇÃO! O Código Instrução de Retirada no Banco não foi informado.") + quebra +
                   QStringLiteral("Por favor verifique."),
               MsgDlgType::Warning, "CODIGO_INSTRUCAO_BAIXA_BANCO", "Liquidação Títulos");
    if (vazio(codigo))
        return;
    Query q(QStringLiteral("Data_Base"));
    // The LEFT JOIN keeps the sales row even if its instruction has no match, so the code can
    // still be compared and only the description is missing.
    q.SQL.SetText(QStringLiteral(R"(SELECT V.CODIGO_INSTRUCAO_CANCELAMENTO, I.DESCRICAO
  FROM KAVRO_VEN.PARAMETROS V
  LEFT JOIN KAVRO_FIN.INSTRUCAO_COBRANCA I ON I.CODIGO_INSTRUCAO_COBRANCA = V.CODIGO_INSTRUCAO_CANCELAMENTO
 WHERE V.CODIGO_EMPRESA = :e)"));
    q.ParamByName(QStringLiteral("e")).SetValue(campo(P, "CODIGO_EMPRESA").Value());
    q.Open();
    // No sales row counts as instruction 0. With code 7 here the question is then asked and shows
    // "0 - ." in place of a code and description; with 7 on both sides the rule ends without a
    // question.
    const int venda = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    if (venda == codigo.AsInteger())
        return;
    const QString pergunta =
        QStringLiteral("A instrução de retirada do banco aqui informada não é a mesma informada nos Parametros de Venda "
                       "para Cancelamento de Nota ") +
        quebra + QString::number(venda) + QStringLiteral(" - ") + (q.IsEmpty() ? QString() : q.Fields(1).AsString()) +
        QStringLiteral(".") + quebra + QStringLiteral("Confirmar a operação?");
    if (!C.Confirma(pergunta))
        throw Abort();
}

// Checks an agreement settlement type against filtro and refreshes its description from the table.
// 0 and blank both mean no type. An unfit code is wiped together with its description before the
// refusal, as LimpaCodigo does in the look-up entries. The filter and warning passed in repeat
// those entries and have to stay equal to them if field and save are to agree.
void tipoBaixaAcordo(DataSet &P, const char *codigo, const char *descricao, const char *filtro, const QString &aviso)
{
    Field &c = campo(P, codigo);
    if (inteiro(c) == 0)
        return;
    const Variant d = RetornaValorCampo(QStringLiteral("KAVRO_FIN.TIPO_BAIXA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_TIPO_BAIXA"), QString::fromLatin1(filtro), c.Value());
    if (d.isNull()) {
        campo(P, descricao).Clear();
        c.Clear();
        recusa(aviso, MsgDlgType::Warning, codigo, "Liquidação Títulos");
    }
    campo(P, descricao).SetValue(d);
}

} // namespace

// Meant for a row just inserted: it writes without looking at what is there, so on an existing
// record it would overwrite the user's choices. The values agree with the saving rules: no kind is
// ticked in two slots, and "-" with "999" spares the suffix questions. The company gets no value
// and has to be filled before saving.
void PadroesNovoParametro(DataSet &P, DateTime Hoje)
{
    // The values a new row starts with; every other column starts null.
    static const std::pair<const char *, Variant> padroes[] = {
        {"PAG_ACRESCIMO1_MULTA", 1}, {"PAG_ACRESCIMO2_MULTA", 0}, {"PAG_ACRESCIMO1_MORA", 0},
        {"PAG_ACRESCIMO2_MORA", 1}, {"PAG_ACRESCIMO1_OUTROS", 0}, {"PAG_ACRESCIMO2_OUTROS", 1},
        {"PAG_DESCONTO1_DESCONTO_ATE", 1}, {"PAG_DESCONTO2_DESCONTO_ATE", 0},
        {"PAG_DESCONTO1_DESCONTO_DIARIO", 0}, {"PAG_DESCONTO2_DESCONTO_DIARIO", 0},
        {"PAG_DESCONTO1_ABATIMENTO", 0}, {"PAG_DESCONTO2_ABATIMENTO", 1},
        {"PAG_ACRESCIMO1_PERMITE_VALOR", 1}, {"PAG_ACRESCIMO2_PERMITE_VALOR", 1},
        {"PAG_DESCONTO1_PERMITE_VALOR", 1}, {"PAG_DESCONTO2_PERMITE_VALOR", 1},
        {"PAG_ACRESCIMO1_PERMITE_CONTA", 1}, {"PAG_ACRESCIMO2_PERMITE_CONTA", 1},
        {"PAG_DESCONTO1_PERMITE_CONTA", 1}, {"PAG_DESCONTO2_PERMITE_CONTA", 1},
        {"REC_ACRESCIMO1_MULTA", 1}, {"REC_ACRESCIMO2_MULTA", 0}, {"REC_ACRESCIMO1_MORA", 0},
        {"REC_ACRESCIMO2_MORA", 1}, {"REC_DESCONTO1_DESCONTO_ATE", 1}, {"REC_DESCONTO2_DESCONTO_ATE", 0},
        {"REC_ABATE_COMISSAO_DESC1", 0}, {"REC_ABATE_COMISSAO_DESC2", 1},
        {"REC_ACRESCIMO1_PERMITE_VALOR", 1}, {"REC_ACRESCIMO2_PERMITE_VALOR", 1},
        {"REC_DESCONTO1_PERMITE_VALOR", 1}, {"REC_DESCONTO2_PERMITE_VALOR", 1},
        {"REC_ACRESCIMO1_PERMITE_CONTA", 1}, {"REC_ACRESCIMO2_PERMITE_CONTA", 1},
        {"REC_DESCONTO1_PERMITE_CONTA", 1}, {"REC_DESCONTO2_PERMITE_CONTA", 1},
        {"VALOR_LIMITE_COBRANCA", 0}, {"AGRUPAR_FORNECEDOR_LIQUIDACAO", 0}, {"LIQUIDA_VARIOS_CHEQUES", 0},
        {"UTILIZA_LIBERACAO_PAGAMENTO", 0}, {"BLOQUEA_PAGAMENTO_VALOR_MAIOR", 0},
        {"PERMITE_PAGAMENTO_ANTECIPADO", 0}, {"UTILIZA_EMPRESA_LOCAL_CC", 0}, {"DATA_IDENTIFICACAO_CI", "E"},
        {"GERAR_INSTRUCAO_BAIXA_BANCO", 0}, {"UTILIZA_COMPENSACAO_FINANCEIRA", 0},
        {"CONV_ALTERA_VENCIMENTODESATIVA", 0}, {"IMPRIMIR_VALOR_EXTENSO", 0}, {"NECESSITA_AGENTE", 0},
        {"OBRIGATORIO_OBJETO_CUSTO", 0}, {"OBRIG_APROV_RECEBER_MANUAIS", 0}, {"ALTERA_TITULO_PAGAR", 1},
        {"DIAS_MINIMO_VENCIMENTO", 0}, {"DIAS_VENCIMENTO_FUTURO_PAGAR", 0}, {"DIAS_VENCIMENTO_FUTURO_RECEBER", 0},
        {"PRORROGACAO_VENCIMENTO_PAGAR", 0}, {"CONCATENA_DESC_ITENS_OBS_TIT", 0},
        {"UTILIZA_CTRL_VECTO_DIAS_FIXOS", 0}, {"CONSIDERA_DESCONTO_TITULO", 0},
        {"QTDE_APROVACAO_FINANCEIRA", 1}, {"HABILITA_NAO_APROVAR", 1}, {"APROVA_TITULO_FECHAMENTO_NOTA", 0},
        {"PERMITE_APROVACAO_CRIADOR", 0}, {"APROVA_TITULO_VENCIDO", 1}, {"SOLICITA_MOTIVO_ALT_LIMITE_CRE", 0},
        {"SEPARADOR_SUFIXO_PARCELA", "-"}, {"FORMATO_SUFIXO_PARCELA", "999"},
        {"FORMA_SALDO_SEM_CHEQUE_PRE", "V"}, {"BLOQUEAR_ALTERACAO_EXTRATO_IMP", 0}, {"SALDO_MANUAL_FLUXO", 0},
        {"INCLUIR_TITULO_PENDENTE_FLUXO", 1}, {"IMPRIME_BOLETO_LASER", 0}, {"IMPRIME_COMPROVANTE_ENTREGA", 0},
        {"ENVIAR_EMAIL_BOLETO", 0}, {"TIPO_DESCONTO_COBRANCA", "D"}, {"TIPO_ACRESCIMO_COBRANCA", "A"},
    };
    for (const auto &[coluna, v] : padroes)
        campo(P, coluna).SetValue(v);
    // Only the date goes in; the time of day in Hoje is dropped.
    campo(P, "DATA_INICIO_OCORRENCIA_PAGAR").SetAsDateTime(Hoje.date());
}

// Checks and completes the row in P but does not post it. Keys, defaults and descriptions are
// written on the way, so P has to be open for editing. The first rule that throws stops the rest,
// so the user meets one refusal at a time, in this order. Questions are asked while the rules run,
// so an answer may already have been given when a later rule refuses.
void RegrasGravacaoParametro(DataSet &P, const ContextoRegrasParametro &C)
{
    especies(P);
    // Runs early, because contas, empenhoConversao, sufixo, diasFixos and instrucaoRetirada read
    // CODIGO_EMPRESA and count on it being filled.
    empresa(P);
    contas(P);
    historico(P, C);
    devolucaoIntegral(P);
    tiposDuplicados(P);
    empenhoConversao(P, C);
    sufixo(P, C);
    autoTextos(P, C);
    tipoBaixaConversao(P);
    especieDiferenca(P);
    prazoCredito(P);
    diasFixos(P, C.DiasFixosPendentes);
    instrucaoRetirada(P, C);
    tipoBaixaAcordo(P, "CODIGO_TIPO_BAIXA_ACORDO", "DESC_TIPO_BAIXA_ACORDO", "TIPO IN ('B' ,'N' ) AND RECEBER = 1",
                    QStringLiteral("Tipo de Baixa não Cadastrado no Sistema, ou não configurado como Receber e o Tipo "
                                   "\"Banco\" ou \"Cancelamento\" "));
    tipoBaixaAcordo(P, "CODIGO_TIPO_BAIXA_AC_PAGAR", "DESC_TIPO_BAIXA_AC_PAGAR", "TIPO IN ('B' ,'N' ) AND PAGAR = 1",
                    QStringLiteral("Tipo de Baixa não Cadastrado no Sistema, ou não configurado como Pagar e o Tipo "
                                   "\"Banco\" ou \"Cancelamento\" "));
}

// --- The detail window's own checks ----------------------------------------------

void ValidaAutoTextoWorkflow(const QString &Lado, bool Ligado, const QString &Texto,
                             const std::function<bool(int AutoTexto)> &ExisteAutoTexto)
{
    if (!Ligado)
        return;
    // Lado has to be Pagar or Receber: upper-cased it completes the column name, as in
    // ID_AUTO_TEXTO_REPROVA_PAGAR, and as given it appears in the messages.
    const QString coluna = QStringLiteral("ID_AUTO_TEXTO_REPROVA_") + Lado.toUpper();
    bool ok = false;
    const int id = Texto.trimmed().toInt(&ok);
    // toInt leaves ok false for blank or non-numeric text, so "", "abc" and "0" all count as not
    // filled in.
    if (!ok || id == 0)
        throw RecusaParametro(QStringLiteral("Quando o campo \"Necessita aprovação workflow para liquidação por "
                                             "cancelamento\" no Contas a %1 está ativado, \ré obrigatório informar o "
                                             "campo \"Auto texto quando reprovado\".")
                                  .arg(Lado),
                              MsgDlgType::Warning, coluna);
    if (!ExisteAutoTexto(id))
        throw RecusaParametro(QStringLiteral("O Código do Auto texto informado não é válido para o campo \"Auto texto "
                                             "quando reprovado\" do Contas a %1 .")
                                  .arg(Lado),
                              MsgDlgType::Warning, coluna);
}

// Names the columns to empty when a switch goes off, descriptions included, so no text stays
// behind beside a cleared code. A key added to the enum needs its case here, or LimpaAoDesligar
// clears nothing for it.
QStringList ColunasDaChave(ChaveParametro Chave)
{
    switch (Chave) {
    case ChaveParametro::InstrucaoPDV:
        return {QStringLiteral("CONV_COD_INSTRUCAO_VENCIMENTO"), QStringLiteral("CONV_COD_INSTRUCAO_VCTORIGINAL"),
                QStringLiteral("DESC_INST_PDV_VENCIMENTO"), QStringLiteral("DESC_INST_PDV_VCTO_ORIGINAL")};
    case ChaveParametro::DiasFixos:
        return {QStringLiteral("OCORRENCIA_PAGAR_DIAS_FIXOS"), QStringLiteral("DESC_OCORRENCIA_DIAS_FIXOS")};
    case ChaveParametro::AprovacaoManual:
        return {QStringLiteral("ID_AUTO_TEXTO_REPROVA"), QStringLiteral("NOME_AUTO_TEXTO_REPROVA")};
    case ChaveParametro::MotivoLimiteCredito:
        return {QStringLiteral("PRAZO_AVALIACAO_CREDITO")};
    case ChaveParametro::RetiradaBanco:
        return {QStringLiteral("CODIGO_INSTRUCAO_BAIXA_BANCO"), QStringLiteral("INSTRUCAO_COBRANCA_DESCRICAO")};
    case ChaveParametro::WorkflowPagar:
        return {QStringLiteral("ID_AUTO_TEXTO_REPROVA_PAGAR"), QStringLiteral("DESCRICAO_AUTO_TEXTO_PAG")};
    case ChaveParametro::WorkflowReceber:
        return {QStringLiteral("ID_AUTO_TEXTO_REPROVA_RECEBER"), QStringLiteral("DESCRICAO_AUTO_TEXTO_REC")};
    }
    return {};
}

void LimpaAoDesligar(DataSet &P, ChaveParametro Chave)
{
    for (const QString &coluna : ColunasDaChave(Chave)) {
        Field &f = P.FieldByName(coluna);
        // An already empty field is not written to again.
        if (!f.IsNull())
            f.Clear();
    }
}

// Only an exact 0 counts besides blanks: " 0 " is blank, "00" isn't. vazio differs, as it treats 0
// as filled.
bool CodigoEmBranco(const QString &Texto)
{
    const QString t = Texto.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// Derives the choice from the stored values. A date wins over days if both are there, and with
// neither the current choice stays, so an option picked but not yet filled in isn't lost.
char EscolhaHistorico(const Variant &Data, const Variant &Dias, char Atual)
{
    if (!Data.isNull())
        return 'D';
    if (!Dias.isNull())
        return 'N';
    return Atual;
}

// --- Child registers --------------------------------------------------------------

void ValidaDiaVencimento(DataSet &Q)
{
    Field &dia = campo(Q, "DIA_VECTO");
    if (vazio(dia))
        recusa(QStringLiteral("Atenção! É obrigatório informar o dia fixo de vencimento. Por favor verifique."),
               MsgDlgType::Warning, "DIA_VECTO");
    if (dia.AsInteger() < 1 || dia.AsInteger() > 31)
        recusa(QStringLiteral("Atenção! O dia de vencimento deverá estar compreendido entre o dia 1 ao dia 31. Por favor "
                              "verifique."),
               MsgDlgType::Warning, "DIA_VECTO");
    // Company, day and the row's own id are bound; a result above 0 means the day is taken. The
    // range test has already held the day to 1 through 31.
    if (valor(ParametroFinanceiroSQL::DiaRepetido, {{"codigo_empresa", campo(Q, "CODIGO_EMPRESA").Value()},
                                                    {"dia_vecto", dia.AsInteger()},
                                                    {"id", campo(Q, "ID_PARAMETROS_DIAS_FIXOS_VECTO").Value()}})
            .toInt() > 0)
        recusa(QStringLiteral("Atenção! O dia de vencimento (") + dia.AsString() +
                   QStringLiteral(") já foi cadastrado. Por favor verifique."),
               MsgDlgType::Warning, "DIA_VECTO");
}

// Matches the code exactly, capitals included; anything else gives an empty text rather than an
// error.
QString DescricaoTipoFechamento(const QString &Tipo)
{
    if (Tipo == QLatin1String("FC"))
        return QStringLiteral("Frete Compra");
    if (Tipo == QLatin1String("FV"))
        return QStringLiteral("Frete Venda");
    if (Tipo == QLatin1String("CC"))
        return QStringLiteral("Comissão Compra");
    if (Tipo == QLatin1String("CV"))
        return QStringLiteral("Comissão Venda");
    return QString();
}

namespace {
// 30 and 31 both read as the last day of the month, 29 still as a number.
QString dia(int d) { return d > 29 ? QStringLiteral("Último Dia Mês") : QString::number(d); }
} // namespace

// Only the final day can turn into words: 1 and 15 give "1 a 15", 16 and 30 give "16 a Último Dia
// Mês".
QString DescricaoPeriodoFechamento(int DiaInicial, int DiaFinal)
{
    return QString::number(DiaInicial) + QStringLiteral(" a ") + dia(DiaFinal);
}

// "P" is the next month and any other value, an empty one included, the current one. 5 with "P"
// gives "5/Próximo Mês"; 31 with an empty Mes gives "Último Dia Mês/Mês Atual". A caller that
// wants no text for blanks has to test for them first.
QString DescricaoExibirFluxo(int Dia, const QString &Mes)
{
    return dia(Dia) + QLatin1Char('/') +
           (Mes == QLatin1String("P") ? QStringLiteral("Próximo Mês") : QStringLiteral("Mês Atual"));
}

// Checks a closing line, fills its three display columns and then looks for a clash with another
// line. Excecao adds demands that an ordinary line is spared: an entity, a freight type and both
// days of the period. The display texts are set before the clash test, so a line refused there has
// them already.
void ValidaFechamento(DataSet &Q, bool Excecao)
{
    const QString tipo = campo(Q, "TIPO").AsString();
    if (Excecao) {
        if (vazio(campo(Q, "ID_ENTIDADE")))
            recusa(QStringLiteral("É Necessário Informar a Entidade!"), MsgDlgType::Warning, "CODIGO_ENTIDADE");
        if (tipo != QLatin1String("FC") && tipo != QLatin1String("FV"))
            recusa(QStringLiteral("É Necessário Informar somente frete de compras ou de vendas!"), MsgDlgType::Warning,
                   "TIPO");
        // Without its days the exception would be listed as "0 a 0".
        for (const char *dia : {"DIA_INICIAL_PERIODO", "DIA_FINAL_PERIODO"})
            if (vazio(campo(Q, dia)))
                recusa(QStringLiteral("É Necessário Informar o Período!"), MsgDlgType::Warning, dia);
    }
    // On an ordinary line these may be blank and become 0, which the clash test then binds. The
    // display below asks the fields themselves, as a 0 here can't tell blank from a typed 0.
    const int inicial = inteiro(campo(Q, "DIA_INICIAL_PERIODO"));
    const int final_ = inteiro(campo(Q, "DIA_FINAL_PERIODO"));
    campo(Q, "DESCRICAO_TIPO").SetAsString(DescricaoTipoFechamento(tipo));
    // As the list's statement shows the line: no period without both days, no
    // display date without its day and month (never "0 a 0" or "0/Mês Atual").
    campo(Q, "PERIODO_FECHAMENTO")
        .SetAsString(vazio(campo(Q, "DIA_INICIAL_PERIODO")) || vazio(campo(Q, "DIA_FINAL_PERIODO"))
                         ? QString()
                         : DescricaoPeriodoFechamento(inicial, final_));
    Field &diaFluxo = campo(Q, "DIA_EXIBIR_FLUXO");
    Field &mesFluxo = campo(Q, "MES_EXIBIR_FLUXO");
    campo(Q, "DATA_EXIBIR_FLUXO")
        .SetAsString(vazio(diaFluxo) || vazio(mesFluxo) ? QString()
                                                        : DescricaoExibirFluxo(inteiro(diaFluxo), mesFluxo.AsString()));
    if (valor(ParametroFinanceiroSQL::ValidaFechamento,
              {{"codigo_empresa", campo(Q, "CODIGO_EMPRESA").Value()},
               {"tipo", tipo},
               {"id_entidade", campo(Q, "ID_ENTIDADE").Value()},
               {"id", campo(Q, "ID_FECHAMENTO_COMISSAO_FRETE").Value()},
               {"dia_inicial", inicial},
               {"dia_final", final_}})
            .toInt() > 0)
        recusa(QStringLiteral("Fechamento de Comissão já cadastrado para este período, empresa, entidade e tipo!"),
               MsgDlgType::Warning, "DIA_INICIAL_PERIODO");
}

// Tells whether the parameter record already has an exception for this firm. No row id is bound,
// so the statement has no means to leave out the row being edited.
bool existeExcecaoFactoring(const Variant &CodigoFactoring, const Variant &IdParametro)
{
    return valor(ParametroFinanceiroSQL::ExisteExcecaoFactoring,
                 {{"codigo_factoring", CodigoFactoring}, {"id_parametro", IdParametro}})
               .toInt() > 0;
}

void ValidaExcecaoFactoring(DataSet &Q)
{
    Field &firma = campo(Q, "CODIGO_FACTORING");
    if (firma.AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Factoring não pode estar vazio, informe !"), MsgDlgType::Warning, "CODIGO_FACTORING");
    if (campo(Q, "TIPO_BAIXA").AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Tipo de Baixa não pode estar vazio, informe !"), MsgDlgType::Warning, "TIPO_BAIXA");
    // An unchanged firm must skip the duplicate query, which could find the row itself. The query
    // runs for an insert, for a former value of null and for a changed code: 12 to 15 is checked,
    // 12 left at 12 is not, so the settlement type can be edited alone.
    const bool mudou = Q.State() == DataSetState::Insert || firma.OldValue().isNull() ||
                       firma.OldValue().toString() != firma.AsString();
    if (mudou && existeExcecaoFactoring(firma.Value(), campo(Q, "ID_PARAMETRO").Value()))
        recusa(QStringLiteral("Factoring não permitido, já cadastrado no Quorvane. !"), MsgDlgType::Warning,
               "CODIGO_FACTORING");
}

// A blank code passes. Without the unified chart the code must exist in KAVRO_GER.EMPENHO; with
// it, the code must be a valid account number for Empresa, which the caller passes in rather than
// its being read from Q.
void ValidaEmpenho(DataSet &Q, const Variant &Empresa, bool PlanoContasUnificado)
{
    Field &codigo = campo(Q, "CODIGO_EMPENHO");
    if (vazio(codigo))
        return;
    // A code that names no commitment would be stored and never listed.
    if (!PlanoContasUnificado) {
        if (RetornaValorCampo(QStringLiteral("KAVRO_GER.EMPENHO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_EMPENHO"),
                              QString(), codigo.AsString().trimmed())
                .isNull())
            recusa(QStringLiteral("ATENÇÃO! Empenho não localizado. Por favor verifique."), MsgDlgType::Warning,
                   "CODIGO_EMPENHO");
        // Ends here, since the account test below applies only to the unified chart.
        return;
    }
    if (valor(ParametroFinanceiroSQL::EmpenhoContaValida,
              {{"codigo_empenho", codigo.AsString().trimmed()}, {"codigo_empresa", Empresa}})
            .toInt() == 0)
        recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                              "É necessário configurá-la no cadastro de Plano de Contas! "),
               MsgDlgType::Error, "CODIGO_EMPENHO");
}
