/*
 * Checks and completes a customer's row before it is stored, fills in the defaults of a new one,
 * and supplies the tables of tabs, pages and constraint messages. RegrasGravacaoCliente runs the
 * helper rules one after another on the same DataSet: they read its fields, look up typed codes
 * through consulta and write the ids found back into the row. A refusal is a thrown RecusaCliente
 * with message, severity, field and tab; the later rules then do not run, but fields already
 * changed stay changed. When the database itself refuses the write, RecusaDoErroGravacao turns its
 * error into the same type.
 */
#include "entities/core/RegrasCliente.h"

#include "entities/core/ClienteSQL.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <cmath>

namespace {

using enum AbaCliente;

// AbasVisiveis starts from the entries of this table, so a tab missing here can never be shown.
const std::vector<DadosAbaCliente> Abas{
    {DadosPessoais, "tsDadosPessoais", "Dados pessoais"},
    {Enderecos, "tsEnderecos", "Endereços"},
    {Credito, "tsCredito", "Crédito"},
    {Preferencias, "tsPreferencias", "Preferências"},
    {CND, "tsCND", "CND"},
    {Suframa, "tsSuframa", "Suframa"},
    {InformacoesComerciais, "tsInformacoesComerciais", "Informações Comerciais"},
    {Contabilidade, "tsContabilidade", "Contabilidade"},
    {Rede, "tsRede", "Rede"},
    {FamiliaGrupo, "tsFamiliaGrupo", "Família/Grupo"},
    {AgentesVendas, "tsAgentesVendas", "Agentes de Vendas"},
    {Bloqueios, "tsBloqueios", "Bloqueios"},
    {Ocorrencias, "tsOcorrencias", "Ocorrências"},
    {Dependentes, "tsDependentes", "Dependentes"},
    {Informacoes, "tsInformacoes", "Informações"},
    {PropriedadesRurais, "tsPropriedadesRurais", "Propriedades Rurais"},
    {Contatos, "tsContatos", "Contatos"},
    {Secoes, "tsSecoes", "Seções"},
    {ECF, "tsECF", "ECF"},
    {Observacoes, "tsObservacoes", "Observações"},
};

const std::vector<std::pair<const char *, const char *>> Paginas{
    {"tsEspecieCobranca", "Espécie Cobrança"},
    {"tsInstrucaoCobranca", "Instrução Cobrança"},
    {"tsPreferenciasLinha", "Preferências por Linha de Produto"},
    {"tsDiasFixosVencimento", "Dias Fixos de Vencimento"},
    {"tsModeloEtiqueta", "Modelo Etiqueta"},
    {"tsCategoriaPedido", "Categoria Pedido"},
    {"tsTabelaPreco", "Tabela Preço"},
    {"tsFrete", "Frete"},
    {"tsCNAE", "CNAE"},
};

// Names carry the schema, because RecusaDoErroGravacao searches the error message for the full
// name and compares the part after the dot with the reported constraint.
const std::vector<ErroRestricao> ErrosCliente{
    {"KAVRO_FIN.FIN0010_0051", "A situação do cliente não pode ser nula.", DadosPessoais, "CODIGO_SITUACAO"},
    {"KAVRO_FIN.FIN0010_0060", "O tipo de troca não pode estar indefinido.", Preferencias, "TIPO_TROCA"},
    {"KAVRO_FIN.FIN0010_0057", "A espécie de pagamento não pode estar indefinida.", Preferencias, "ESPECIE_PAGAMENTO"},
};

// A null column means the refusal names a tab but no field.
const std::vector<ErroRestricao> ErrosContaCategoria{
    {"KAVRO_VEN.VEN1755_0007", "Esta Categoria de Entrada já está cadastrada.", Contabilidade, nullptr},
};

Field &campo(DataSet &c, const char *coluna)
{
    return c.FieldByName(QLatin1String(coluna));
}

// Trimmed, so a field holding only spaces counts as empty in the rules that test for a missing
// value.
QString texto(DataSet &c, const char *coluna)
{
    return campo(c, coluna).AsString().trimmed();
}

// Null reads as 0, so the rules comparing with 0 or 1 treat an unset column like a switch that is
// off or an id that is missing.
double numero(DataSet &c, const char *coluna)
{
    const Field &f = campo(c, coluna);
    return f.IsNull() ? 0 : f.AsFloat();
}

// The first row of a statement with its binds (no row: an empty, inactive result).
struct Linha {
    // Owns the query, so the row stays readable as long as the Linha lives. The index operator
    // does not test for a row itself: where a statement may find nothing, ask Achou first.
    std::unique_ptr<Query> q;
    bool Achou() const { return q && !q->IsEmpty(); }
    Variant operator[](const char *coluna) const { return q->FieldByName(QLatin1String(coluna)).Value(); }
};
// Opens a new query for each call, with the text set before the binds and the binds before Open.
// The result is moved into the Linha, which closes the lookup's life with its own.
Linha consulta(const char *sql, const std::vector<std::pair<const char *, Variant>> &binds)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, valor] : binds)
        q->ParamByName(QLatin1String(nome)).SetValue(valor);
    q->Open();
    return {std::move(q)};
}

// A code typed in an edit: set and not 0.
bool codigoInformado(DataSet &c, const char *coluna)
{
    // Both blank and "0" mean that nothing was chosen, so the callers skip the lookup and leave
    // the id as it is.
    const QString t = texto(c, coluna);
    return !t.isEmpty() && t != QLatin1String("0");
}

// Applies only under the "METODO_C" billing calculation; any other method lets a customer through
// without a sales region.
void regiaoVenda(DataSet &c, const ContextoRegrasCliente &ctx)
{
    if (ctx.CalculoFaturamento != QLatin1String("METODO_C"))
        return;
    const QString regiao = texto(c, "SEQUENCIAL_REGIAO_VENDA");
    if (regiao.isEmpty() || regiao == QLatin1String("0"))
        throw RecusaCliente(QStringLiteral("É necessário incluir a região de venda"), MsgDlgType::Warning,
                            QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), DadosPessoais);
}

// Turns the typed code into the internal id. A code that finds no row refuses nothing here and
// leaves SEQUENCIAL_TIPO_CLIENTE with the value it had.
void tipoCliente(DataSet &c)
{
    if (!codigoInformado(c, "CODIGO_TIPO_CLIENTE"))
        return;
    const Linha t = consulta(ClienteSQL::TipoCliente, {{"CODIGO", campo(c, "CODIGO_TIPO_CLIENTE").Value()}});
    if (t.Achou())
        campo(c, "SEQUENCIAL_TIPO_CLIENTE").SetValue(t["SEQUENCIAL_TIPO_CLIENTE"]);
}

// With the switch on, the total may equal the limit but not pass it: for a limit of 50, 50 is
// accepted and 60 refused. A null limit means no check. With the switch off, a leftover total is
// reset to 0 without a message.
void quebraNota(DataSet &c, const ContextoRegrasCliente &ctx)
{
    const double total = numero(c, "TOTAL_ITENS_QUEBRA");
    if (numero(c, "QUEBRA_NOTA_ITENS") == 1) {
        if (!ctx.TotalItensNota.isNull() && total > ctx.TotalItensNota.toDouble()) {
            // Done before the throw, so the field already shows 0 when the user reads the refusal.
            campo(c, "TOTAL_ITENS_QUEBRA").SetAsInteger(0);
            throw RecusaCliente(QStringLiteral("O total de itens para quebra da Nota Fiscal não pode ultrapassar ")
                                    + ctx.TotalItensNota.toString() + QStringLiteral("!"),
                                MsgDlgType::Warning, QStringLiteral("TOTAL_ITENS_QUEBRA"), Preferencias);
        }
    } else if (total > 0) {
        campo(c, "TOTAL_ITENS_QUEBRA").SetAsInteger(0);
    }
}

void situacao(DataSet &c)
{
    if (texto(c, "CODIGO_SITUACAO").isEmpty())
        throw RecusaCliente(QStringLiteral("Atenção! Informe o campo Situação na aba Dados Pessoais."), MsgDlgType::Error,
                            QStringLiteral("CODIGO_SITUACAO"), DadosPessoais);
    // An empty code was refused above, so this lookup runs on a typed code.
    const Linha s = consulta(ClienteSQL::SituacaoCliente, {{"CODIGO", campo(c, "CODIGO_SITUACAO").Value()}});
    // A code of no situation stores 0, which the database refuses by its constraint.
    campo(c, "SEQUENCIAL_SITUACAO_CLIENTE").SetValue(s.Achou() ? s["SEQUENCIAL_SITUACAO_CLIENTE"] : Variant(0));
}

// Resolves the main and the billing postal code in the same way. A blank or unknown code stores
// city 0, replacing the earlier city, so the row never keeps the city of a previous code.
void cidades(DataSet &c)
{
    for (const auto &[cep, cidade] : {std::pair{"CEP", "CODIGO_CIDADE"}, std::pair{"CEP_COBRANCA", "CODIGO_CIDADE_COBRANCA"}}) {
        const Linha l = consulta(ClienteSQL::CidadeDoCep, {{"CEP", texto(c, cep)}});
        campo(c, cidade).SetValue(l.Achou() ? l["ID_CIDADE"] : Variant(0));
    }
}

// Resolves the typed registration type and lets it change only if the user may use the new one. An
// unknown code stops the save; a missing permission only warns and puts the old type back, so the
// save goes on.
void tipoCadastro(DataSet &c, const ContextoRegrasCliente &ctx)
{
    Field &id = campo(c, "ID_TIPO_CADASTRO");
    if (texto(c, "CODIGO_TIPO_CADASTRO").isEmpty()) {
        // An emptied code removes the type without asking for permission. Whether a customer may
        // stay without one is decided by RegrasGravacaoCliente right after this rule.
        id.Clear();
        return;
    }
    const Linha t = consulta(ClienteSQL::TipoCadastro, {{"CODIGO", campo(c, "CODIGO_TIPO_CADASTRO").Value()}});
    if (!t.Achou())
        throw RecusaCliente(QStringLiteral("Tipo Cadastro não encontrado!"), MsgDlgType::Information,
                            QStringLiteral("CODIGO_TIPO_CADASTRO"), DadosPessoais);
    const Variant novo = t["ID_TIPO_CADASTRO"];
    // An unchanged type returns before the permission query, so a user without the right to that
    // type can still save other changes to the customer.
    if (!id.IsNull() && id.AsFloat() == novo.toDouble())
        return;
    const Linha permitido = consulta(ClienteSQL::TipoCadastroDoUsuario, {{"ID_TIPO_CADASTRO", novo}});
    if (permitido["QTD"].toInt() > 0) {
        id.SetValue(novo);
        return;
    }
    // The warning is handed to a callback instead of being thrown, since throwing would end the
    // save. Without a callback the old type is restored silently.
    if (ctx.Avisa)
        ctx.Avisa(RecusaCliente(QStringLiteral("Você não possui Permissão para Alterar o Tipo Cadastro!"), MsgDlgType::Warning,
                                QStringLiteral("CODIGO_TIPO_CADASTRO"), DadosPessoais));
    // The row keeps its type: the field shows it again.
    const Linha antigo = consulta(ClienteSQL::TipoCadastroDoId, {{"ID_TIPO_CADASTRO", id.Value()}});
    // Code and description are restored together from the id, which was not touched; if the
    // customer had no type, both become null.
    campo(c, "CODIGO_TIPO_CADASTRO").SetValue(antigo.Achou() ? antigo["CODIGO"] : Variant());
    campo(c, "DESCRICAO_TIPO_CADASTRO").SetValue(antigo.Achou() ? antigo["DESCRICAO"] : Variant());
}

// Works as tipoCliente does: a blank, "0" or unknown code leaves ID_SETOR_ENTREGA unchanged.
void setorEntrega(DataSet &c)
{
    if (!codigoInformado(c, "CODIGO_SETOR_ENTREGA"))
        return;
    const Linha s = consulta(ClienteSQL::SetorEntrega, {{"CODIGO", campo(c, "CODIGO_SETOR_ENTREGA").Value()}});
    if (s.Achou())
        campo(c, "ID_SETOR_ENTREGA").SetValue(s["ID_SETOR_ENTREGA"]);
}

// Resolves the typed account for the company in the context. An empty account clears the internal
// code; otherwise the account must exist, be active and have no accounts below it, checked in that
// order, and the code is written only after all three pass.
void contaContabil(DataSet &c, const ContextoRegrasCliente &ctx)
{
    Field &codigo = campo(c, "CODIGO_CONTA_CONTABIL");
    const QString conta = texto(c, "CONTA");
    if (conta.isEmpty()) {
        codigo.Clear();
        return;
    }
    const Linha l = consulta(ClienteSQL::ContaContabil, {{"CONTA", conta}, {"CODIGO_EMPRESA", ctx.Empresa}});
    // Builds the refusal without throwing it, so the three checks share severity, field and tab
    // and differ only in the text.
    const auto recusa = [](const char *m) {
        return RecusaCliente(QString::fromUtf8(m), MsgDlgType::Error, QStringLiteral("CONTA"), Contabilidade);
    };
    if (!l.Achou())
        throw recusa("Conta Contábil não cadastrada!");
    if (l["ATIVO"].toInt() == 0)
        throw recusa("Conta Contábil informada está desativada!");
    // An account with children is a grouping level, and the customer may be tied only to a
    // last-level one.
    if (l["POSSUI_FILHOS"].toDouble() > 0)
        throw recusa("A conta contábil não é do último nível !");
    codigo.SetValue(l["CODIGO_CONTA_CONTABIL"]);
}

// Always rewrites the id: a number with no price table for this company gives null, so the id of a
// previously chosen table cannot remain.
void tabelaPreco(DataSet &c, const ContextoRegrasCliente &ctx)
{
    const Linha t = consulta(ClienteSQL::TabelaPreco,
                             {{"CODIGO_EMPRESA", ctx.Empresa}, {"NUMERO_TABELA", campo(c, "NUMERO_TABELA").Value()}});
    campo(c, "SEQUENCIAL_TABELA_PRECO").SetValue(t.Achou() ? t["SEQUENCIAL_TABELA_PRECO"] : Variant());
}

// Runs only when the configuration demands the additional data. The service type and the four
// commercial values are matched by one counting statement, with unset values sent as 0, not null;
// a count of 0 means the combination does not match. The sales channel is checked afterwards.
void informacoesComerciais(DataSet &c, const ContextoRegrasCliente &ctx)
{
    if (ctx.ObrigInfAdicPreCadastro != 1)
        return;
    const Linha t = consulta(ClienteSQL::TipoAtendimentoConfere,
                             {{"ID_TIPO_ATENDIMENTO", campo(c, "ID_TIPO_ATENDIMENTO").Value()},
                              {"ID_CLIENTE_TAMANHO", numero(c, "ID_CLIENTE_TAMANHO")},
                              {"ID_CLIENTE_FUNCIONARIOS", numero(c, "ID_CLIENTE_FUNCIONARIOS")},
                              {"ID_CLIENTE_NIVEIS", numero(c, "ID_CLIENTE_NIVEIS")},
                              {"BANDEJADO", numero(c, "BANDEJADO")}});
    if (t["QTD"].toInt() == 0)
        throw RecusaCliente(QStringLiteral("Dados da Aba \"Informações Comerciais\" não Conferem!\nVerifique o Cadastro de "
                                           "Tipo de Atendimento."),
                            MsgDlgType::Warning, {}, InformacoesComerciais);
    // Neither refusal names a field, only the tab, because the mismatch lies in a combination and
    // not in one column.
    if (numero(c, "ID_CANAL_VENDAS") == 0)
        throw RecusaCliente(QStringLiteral("Canal de Vendas não localizado para o Tipo de Cliente e Tipo de Atendimento, "
                                           "Verifique o Cadastro Tipo Cliente!"),
                            MsgDlgType::Warning, {}, InformacoesComerciais);
}

// Matters only when freight is charged on the sale. A null modality reads as 0 and is accepted; 1,
// for example, is refused.
void frete(DataSet &c)
{
    if (numero(c, "COBRAR_FRETE_VENDA") != 1)
        return;
    const double modalidade = numero(c, "CODIGO_MODALIDADE_FRETE");
    if (modalidade != 0 && modalidade != 3)
        throw RecusaCliente(QStringLiteral("Atenção! Só é permitido cobrar frete para as modalidades 0 e 3."),
                            MsgDlgType::Warning, QStringLiteral("CODIGO_MODALIDADE_FRETE"), Preferencias);
}

void horarioRecebimento(DataSet &c, const ContextoRegrasCliente &ctx)
{
    if (ctx.ObrigaInfHorarioRecebimento == 1 && texto(c, "HORARIO_RECEBIMENTO").isEmpty())
        throw RecusaCliente(QStringLiteral("Atenção! Informe o campo Horário Recebimento na aba Preferências."),
                            MsgDlgType::Error, QStringLiteral("HORARIO_RECEBIMENTO"), Preferencias);
}

// A layout id that is null or 0 counts as not chosen, and is refused only while the e-mail switch
// is on.
void layoutExpedicao(DataSet &c)
{
    if (numero(c, "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL") == 1 && numero(c, "ID_LAYOUT_ARQUIVO_EXP_REC") == 0)
        throw RecusaCliente(QStringLiteral("Quando marcar o campo \"Enviar Arquivo da Expedição por e-mail no Faturamento\" "
                                           "é necessário informar o Layout! Por favor, verifique os campos na aba Preferências!"),
                            MsgDlgType::Information, QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC"), Preferencias);
}

// Keeps the day fields consistent with the switch: off, all three are cleared; on, the list
// belonging to the chosen type is required and the other one is cleared, so a row never keeps
// both.
void diasFixos(DataSet &c)
{
    Field &dias = campo(c, "DIAS_VENCIMENTO_PERMITIDOS");
    Field &semana = campo(c, "DIAS_SEMANA_PERMITIDOS");
    if (numero(c, "UTILIZA_DIAS_FIXOS_VENCIMENTO") != 1) {
        // Null fields are skipped, so a row with nothing to clear is not written to.
        for (Field *f : {&dias, &campo(c, "TIPO_DIAS_PERMITIDOS"), &semana})
            if (!f->IsNull())
                f->Clear();
        return;
    }
    // Only "M" selects days of the month; any other value, blank included, asks for weekdays.
    const bool doMes = texto(c, "TIPO_DIAS_PERMITIDOS") == QLatin1String("M");
    Field &exigido = doMes ? dias : semana;
    if (exigido.AsString().trimmed().isEmpty())
        throw RecusaCliente(doMes ? QStringLiteral("É Necessário informar os dias de vencimento!")
                                  : QStringLiteral("É Necessário informar os dias da semana para o vencimento!"),
                            MsgDlgType::Information, {}, Preferencias);
    // Reached only once the required list is filled in, so a refused save leaves the other list
    // untouched.
    Field &outro = doMes ? semana : dias;
    if (!outro.IsNull())
        outro.Clear();
}

} // namespace

const std::vector<DadosAbaCliente> &AbasCliente()
{
    return Abas;
}

const std::vector<std::pair<const char *, const char *>> &PaginasPreferencias()
{
    return Paginas;
}

// Starts with every tab and takes away those the configuration does not allow. FamiliaGrupo is
// removed whatever the configuration. Some switches arrive as text and are compared with "1", so a
// blank one hides its tab.
QSet<AbaCliente> AbasVisiveis(const ConfigAbasCliente &C)
{
    QSet<AbaCliente> v;
    for (const DadosAbaCliente &a : Abas)
        v << a.Aba;
    v.remove(FamiliaGrupo);
    if (C.ControlaDependente != QLatin1String("1"))
        v.remove(Dependentes);
    if (C.ClienteFornecedor != QLatin1String("1"))
        v.remove(Informacoes);
    if (C.AprovacaoLimiteCredito != 1)
        v.remove(Credito);
    if (C.RamoAtividade != QLatin1String("AGRI"))
        v.remove(PropriedadesRurais);
    if (!C.PontoDeVenda)
        v.remove(ECF);
    return v;
}

// Writes the starting values straight into the current row, so it belongs right after the insert
// and before the user types: run later, it would overwrite what was entered. The daily
// late-payment rate is the exception.
void PadroesNovoCliente(DataSet &C, const PadroesCliente &P)
{
    auto inteiro = [&C](const char *coluna, int valor) { campo(C, coluna).SetAsInteger(valor); };
    campo(C, "DATA_CADASTRO").SetAsDateTime(P.Hoje);
    campo(C, "ESPECIE_PAGAMENTO").SetAsString(QStringLiteral("CO"));
    campo(C, "TIPO_TROCA").SetAsString(QStringLiteral("CH"));
    campo(C, "ORIGEM").SetAsString(QStringLiteral("C"));
    // Under "METODO_C" the invoice split by items starts switched on, and quebraNota then checks
    // its total against the limit when saving.
    inteiro("QUEBRA_NOTA_ITENS", P.CalculoFaturamento == QLatin1String("METODO_C") ? 1 : 0);
    inteiro("QUEBRA_NOTA_LINHA", 0);
    inteiro("BLOQUEIO_AUTOMATICO", 1);
    inteiro("INCLUIR_TAXA_ADICIONAL", 0);
    for (const char *c : {"PERMITIR_DESCONTO_ESPECIAL", "REGIME_RICMS_DECRETO_49113", "INCLUIR_TELEMARKETING",
                          "BENEFICIO_PIS_COFINS", "OBS_PIS_COFINS_BENEFICIO", "ISENTA_PEPS", "CONSUMIDOR_FINAL",
                          "ISENTO_SUBSTITUICAO_TRIBUTARIA", "ORGAO_PUBLICO", "EXPORTAR_MODULO_PDV", "BANDEJADO",
                          "EXIGE_INF_PEDIDO_COMPRA_XML", "PERMITE_EXPEDIR_PROD_VENCIDO", "COBRAR_FRETE_VENDA",
                          "UTILIZA_DIAS_FIXOS_VENCIMENTO", "CALCULA_ICMSST_ANTECIPADO", "LIMINAR_EXCLUIR_ICMS_BASE_PIS",
                          "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL", "MOTIVO_ICMSST_ANTECIPADO", "IMPRIMIR_PESO_PADRAO_DANFE"})
        inteiro(c, 0);
    inteiro("UTILIZA_PARAMETRO_EXPORTACAO", 1);
    inteiro("STATUS_COMPRA", 1);
    // 08:00 as the fraction of a day the purchase times are kept in.
    for (const char *c : {"COMPRA_SEG_HORARIO", "COMPRA_TER_HORARIO", "COMPRA_QUA_HORARIO", "COMPRA_QUI_HORARIO",
                          "COMPRA_SEX_HORARIO", "COMPRA_SAB_HORARIO"})
        campo(C, c).SetValue(Variant::numeric(QStringLiteral("0.333333333333333")));
    inteiro("FORMA_ANALISE_CREDITO", 1);
    Field &mora = campo(C, "PERCENTUAL_MORA_DIARIA");
    // The company's rate fills in only a null or zero rate; one already set in the row is kept.
    if (mora.IsNull() || mora.AsFloat() == 0)
        mora.SetValue(P.MoraDiariaEmpresa);
}

// The order decides which message appears first when several rules fail, because the first refusal
// ends the run. The rules also change the row as they go, so calling this again after a correction
// resolves the codes anew.
void RegrasGravacaoCliente(DataSet &C, const ContextoRegrasCliente &Ctx)
{
    regiaoVenda(C, Ctx);
    tipoCliente(C);
    quebraNota(C, Ctx);
    situacao(C);
    cidades(C);
    tipoCadastro(C, Ctx);
    // Has to follow tipoCadastro, which sets or clears the id: tested earlier, it would judge the
    // type from before the edit. It also stops a customer whose new type was denied and who had
    // none before.
    if (Ctx.AprovacaoLimiteCredito == 1 && campo(C, "ID_TIPO_CADASTRO").IsNull())
        throw RecusaCliente(QStringLiteral("Preencher o campo Tipo Cadastro !"), MsgDlgType::Warning,
                            QStringLiteral("CODIGO_TIPO_CADASTRO"), DadosPessoais);
    setorEntrega(C);
    contaContabil(C, Ctx);
    tabelaPreco(C, Ctx);
    // Asks only when an existing row goes from exported to not exported, comparing the stored
    // value with the current one. A new customer, or a context without the callback, passes
    // unasked. A negative answer throws Abort, not a RecusaCliente, so it carries no message,
    // field or tab.
    if (!Ctx.Inserindo && campo(C, "EXPORTAR_MODULO_PDV").OldValue().toInt() == 1 && numero(C, "EXPORTAR_MODULO_PDV") == 0
        && Ctx.PermiteDesabilitarECF && !Ctx.PermiteDesabilitarECF())
        throw Abort();
    informacoesComerciais(C, Ctx);
    frete(C);
    horarioRecebimento(C, Ctx);
    layoutExpedicao(C);
    diasFixos(C);
}

// Concerns legal persons ('J') with a head-office number filled in; everyone else is accepted
// without a query. The all-nines number is refused before the database is asked, and of the
// database's answers only "N" refuses.
bool CnpjMatrizValido(const QString &TipoPessoa, const QString &CnpjMatriz)
{
    if (TipoPessoa != QLatin1String("J") || CnpjMatriz.trimmed().isEmpty())
        return true;
    if (CnpjMatriz == QLatin1String("99.999.999/9999-99"))
        return false;
    const Linha v = consulta(ClienteSQL::CnpjValido, {{"CNPJ", CnpjMatriz}});
    return v["VALIDO"].toString() != QLatin1String("N");
}

const std::vector<ErroRestricao> &ErrosGravacaoCliente()
{
    return ErrosCliente;
}

const std::vector<ErroRestricao> &ErrosGravacaoContaCategoria()
{
    return ErrosContaCategoria;
}

// Goes through the given table in order and returns the refusal of the first constraint that
// matches. It returns the refusal instead of throwing it, so the caller decides what to do with
// it.
RecusaCliente RecusaDoErroGravacao(const EDBEngineError &Erro, const std::vector<ErroRestricao> &Restricoes)
{
    for (const ErroRestricao &r : Restricoes) {
        const QString nome = QString::fromLatin1(r.Restricao);
        // Drops the schema: "KAVRO_FIN.FIN0010_0051" becomes "FIN0010_0051", the form compared
        // with the constraint name of the error.
        const QString semEsquema = nome.section(u'.', 1);
        // Two ways to match: the constraint name reported apart from the message, or the full name
        // inside the message text. Case is ignored in both.
        if (Erro.constraintName().compare(semEsquema, Qt::CaseInsensitive) == 0
            || Erro.message().contains(nome, Qt::CaseInsensitive))
            return RecusaCliente(QString::fromUtf8(r.Mensagem), MsgDlgType::Warning,
                                 r.Campo ? QString::fromLatin1(r.Campo) : QString(), r.Aba, QStringLiteral("Mensagem"));
    }
    // An error that fits no listed constraint keeps the database's message after a general
    // heading, and names no field.
    return RecusaCliente(QStringLiteral("Erro durante a gravação dos dados.\r") + Erro.message(), MsgDlgType::Error);
}

bool ExigeProprietarioAgente(const DateTime &DataCadastroEntidade)
{
    // The floor drops the time of day, so the whole of 5 January 2004 is still exempt: 18:00 on
    // that day gives false, midnight of the 6th gives true.
    return std::floor(DataCadastroEntidade.value()) > DateTime::fromDate(2004, 1, 5).value();
}
