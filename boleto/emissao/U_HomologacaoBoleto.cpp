/*
 * Guards the bank setup behind a boleto by comparing it with an approved copy, for one pair of
 * collection species and current account at a time. ControlaHomologacaoBoleto joins the settings
 * of the window's current title into one "|"-separated key. While the pair is under homologation
 * it stores that key as the reference; afterwards it compares the key with the stored one,
 * position by position. Differences become database rows of the current session, which
 * ExisteDivergenciaHomologacao counts and the divergence report prints. The global
 * HomologacaoBoleto carries the pair, the title and the stored key between these steps, so it must
 * be loaded before rows are written and cleared after the check.
 */
#include "boleto/emissao/U_HomologacaoBoleto.h"

#include "boleto/emissao/CamposEmissao.h"
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_Preview.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

using namespace EmissaoBoleto;

// Shared by the whole check: the functions that write divergences and keys take the account,
// species and title from here, not from parameters.
THomologacaoBoleto HomologacaoBoleto;
TF_Rel_DivergenciaHomologacao *F_Rel_DivergenciaHomologacao = nullptr;

// Window values of the key: not columns of the title row.
namespace {
// These marks stand in the Origem column of the table below. The angle brackets keep them apart
// from column names, so that MontaChaveHomologacao can choose the source of a value by comparing
// text.
constexpr const char *ImprimeComprovante = "<IMPRIME_COMPROVANTE_ENTREGA>";
constexpr const char *Observacao = "<V_ObservacaoBoleto>";
constexpr const char *Posto = "<V_PostoAgencia>";
constexpr const char *DadosAgencia = "<V_DadosAgenciaBoleto>"; // six positions
constexpr const char *DescontoAbatimento = "<DESCONTO_ABATIMENTO_BOLETO>";
// Number of adjacent table rows that share the DadosAgencia mark; it must match the rows below and
// the number of values in V_DadosAgenciaBoleto.
constexpr int ValoresDadosAgencia = 6;
} // namespace

// The order of the rows is the order of the values inside stored keys. Inserting or removing a row
// makes keys already stored differ in count, and swapping two rows compares values under the wrong
// label. The six DadosAgencia rows (positions 47 to 52) must stay together because the key builder
// skips them as a block. Labels need not be unique: "Conta Correspondente" names both position 45
// and position 51.
const std::array<CampoChaveHomologacao, PosicoesChaveHomologacao> CamposChaveHomologacao{{
    {"NUMERO_DOCUMENTO_BOLETO", "Número Documento"},
    {"IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {"COMPLEMENTO_CEDENTE", "Complemento Cedente"},
    {"VALOR_MINIMO_BOLETO", "Valor Mínimo Boleto"},
    {"NAO_EMITE_BOLETO_FATURAMENTO", "Não Imprimir/Enviar Boleto no Faturamento"},
    {"TAXA_ADICIONAL", "Taxa Adicional"},
    {"PERCENTUAL_MORA_DIARIA", "Mora Diária"},
    {"LOCAL_PAGAMENTO", "Local Pagamento"},
    {"CARTEIRA", "Carteira"},
    {"CARTEIRA_IMPRESSAO", "Carteira Boleto"},
    {"ESPECIE_BOLETO", "Espécie Boleto"},
    {"NOME_CEDENTE", "Nome Cedente"},
    {"IMPRIME_ENDERECO_CEDENTE", "Imprime Endereço Cedente"},
    {"ENDERECO_CEDENTE", "Endereço Cedente"},
    {"IMPRIME_SACADOR_AVALISTA", "Imprime Sacador Avalista"},
    {"USO_BANCO_COBRANCA", "Uso Banco"},
    {"IMPRIME_DIGITO_VERIFICADOR", "Imprime Dígito Verificador"},
    {"NOSSO_NUMERO_REGRA_PADRAO", "Seguir Regra Padrão para o Nosso Número"},
    {"ACEITE_COBRANCA", "Aceite"},
    {"CODIGO_CEDENTE_FORMATADO", "Código Cedente Formatado"},
    {"CODIGO_CEDENTE", "Código Cedente"},
    {"DIGITO_CEDENTE", "Dígito Cedente"},
    {"CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {"IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {"SEQ_CONTA_CORRENTE_DEFAULT", "Sequencial Conta Corrente Default"},
    {"CONTA_CORRENTE_DEFAULT", "Conta Corrente Default"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "Dígito Conta Corrente Default"},
    {"TIPO_CONTA", "Tipo Conta"},
    {"MULTA", "Multa"},
    {"TIPO_IDENTIFICADOR_BOLETO", "Tipo Identificador Boleto"},
    {"COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {"TIPO_COBRANCA_CARTEIRA", "Tipo Cobrança"},
    {"CIP", "CIP"},
    {"BOLETO_RESPONSABILIDADE", "Responsabilidade Boleto"},
    {"DIAS_PROTESTO", "Dias Protesto"},
    {"CODIGO_CONVENIO_PAGAMENTO", "Convênio Pagamento"},
    {"LINHA_DIGITAVEL_RECIB_PAGADOR", "Imprime Linha Digitável no Recibo do Pagador"},
    {"OPERACAO_DAYCOVAL", "Operação DAYCOVAL"},
    {"CODIGO_CEDENTE_DAYCOVAL", "Código Cedente DAYCOVAL"},
    {"DIGITO_CEDENTE_DAYCOVAL", "Dígito Cedente DAYCOVAL"},
    {"NOME_BENEFICIARIO", "Nome Beneficiário"},
    {ImprimeComprovante, "Imprime Comprovante Entrega"},
    {Observacao, "Observação"},
    {Posto, "Posto Agência"},
    {"SEQ_CONTA_CORRESPONDENTE", "Conta Correspondente"},
    {"BANCO_CORRESPONDENTE", "Banco Correspondente"},
    {DadosAgencia, "Agencia Default"},
    {DadosAgencia, "Dígito Agência Default"},
    {DadosAgencia, "Agência Correspondente"},
    {DadosAgencia, "Dígito Agência Correspondente"},
    {DadosAgencia, "Conta Correspondente"},
    {DadosAgencia, "Dígito Conta Correspondente"},
    {DescontoAbatimento, "Desconto Abatimento Boleto"},
    {"NOSSO_NUMERO_INI", "Início Faixa"},
    {"NOSSO_NUMERO_FIM", "Fim Faixa"},
    {"PREFIXO_BOLETO", "Prefixo/Código Convenio"},
    {"QUANTIDADE_RESTA_MSG", "Quantidade para Aviso"},
    {"FLAG_MENSAGEM", "Exibir Aviso de Término da Faixa"},
}};

// Takes the place of a field label when two keys differ in length and no single field can be
// named.
const QString RotuloQuantidadeChaveHomologacao =
    QStringLiteral("ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE");

// Walks the table once and takes each value from the title row or from the window values in
// Entrada. DadosAgenciaBoleto must already hold six values with five separators, such as
// "1234|5|77|0|888|9"; an empty text would fill one position instead of six and shorten the whole
// key by five.
QString MontaChaveHomologacao(const EntradaChaveHomologacao &Entrada)
{
    // V_DadosAgenciaBoleto takes its six positions as it stands: the key is
    // joined with the same separator.
    QStringList valores;
    for (std::size_t i = 0; i < CamposChaveHomologacao.size(); ++i) {
        const QString origem = QString::fromLatin1(CamposChaveHomologacao[i].Origem);
        if (origem == QLatin1String(DadosAgencia)) {
            valores << Entrada.DadosAgenciaBoleto;
            // The one text just added covers six rows. At the first of them i is 46; adding 5
            // gives 51 and the loop's own step 52, the row of the discount setting.
            i += ValoresDadosAgencia - 1;
        } else if (origem == QLatin1String(ImprimeComprovante)) {
            valores << Entrada.ImprimeComprovanteEntrega;
        } else if (origem == QLatin1String(Observacao)) {
            valores << Entrada.ObservacaoBoleto;
        } else if (origem == QLatin1String(Posto)) {
            valores << Entrada.PostoAgencia;
        } else if (origem == QLatin1String(DescontoAbatimento)) {
            valores << Entrada.DescontoAbatimentoBoleto;
        } else {
            valores << Entrada.Titulo(origem);
        }
    }
    return valores.join(u'|');
}

// Adapts the open queries to the builder above. Titulo is read at its current row, so it must be
// standing on the title being checked.
QString MontaChaveHomologacao(const Query &Titulo, const Query &ParametrosFinanceiro, const Query &Parametros,
                              const QString &ObservacaoBoleto, const QString &PostoAgencia,
                              const QString &DadosAgenciaBoleto)
{
    // A parameter query without rows gives an empty value, which keeps the position in the key
    // instead of dropping it.
    auto primeiro = [](const Query &q, const char *campo) { return q.IsEmpty() ? QString() : Texto(q, campo); };
    // The lambda holds Titulo by reference, which is enough because the key is complete before
    // this call returns.
    return MontaChaveHomologacao({[&Titulo](const QString &coluna) { return Titulo.FieldByName(coluna).AsString(); },
                                  primeiro(ParametrosFinanceiro, "IMPRIME_COMPROVANTE_ENTREGA"), ObservacaoBoleto,
                                  PostoAgencia, DadosAgenciaBoleto,
                                  primeiro(Parametros, "DESCONTO_ABATIMENTO_BOLETO")});
}

// Compares two split keys and gives one entry for each position that differs, numbered from 1 to
// match the label table. Position 0 is reserved for a difference in length, and then it is the
// sole entry.
QList<DivergenciaHomologacao> DivergenciasChaveHomologacao(const QStringList &Armazenada, const QStringList &Atual)
{
    // With different lengths the positions no longer line up, so a comparison by position would
    // blame the wrong fields. The sizes are reported less one, which is the number of separators:
    // a key of 58 values is shown as 57.
    if (Armazenada.size() != Atual.size())
        return {{0, RotuloQuantidadeChaveHomologacao, QString::number(Armazenada.size() - 1),
                 QString::number(Atual.size() - 1)}};
    QList<DivergenciaHomologacao> r;
    // The second bound keeps the label lookup inside the table when both keys are equally long but
    // longer than the table.
    for (qsizetype i = 0; i < Atual.size() && i < PosicoesChaveHomologacao; ++i)
        if (Armazenada[i] != Atual[i])
            r.push_back({int(i) + 1, QString::fromUtf8(CamposChaveHomologacao[std::size_t(i)].Rotulo), Armazenada[i],
                         Atual[i]});
    return r;
}

// --- The check on the database ------------------------------------------------------------

namespace {

// Runs Passos inside the caller's transaction, or in one of its own: all
// statements take effect together or not at all.
template <class F> void EmUmaTransacao(F &&Passos)
{
    Database &base = Base();
    // Inside an open transaction the steps just join it, and the commit stays with the caller.
    if (base.InTransaction()) {
        Passos();
        return;
    }
    // An exception from Passos leaves this scope before Commit is reached.
    ScopedTransaction t(base);
    Passos();
    t.Commit();
}

// This session's rows; rows of sessions that have ended go with them.
const QString DaSessao = QStringLiteral("sessao = pg_backend_pid()");
// PostgreSQL can give the process id of an ended session to a new one. Matching the current id as
// well removes rows inherited that way, which would otherwise count as divergences of this
// session.
const QString DaSessaoOuEncerrada =
    QStringLiteral("(sessao = pg_backend_pid() OR sessao NOT IN (SELECT pid FROM pg_stat_activity))");

// The record is cleared on every way out of a check.
struct LimpaAoSair {
    ~LimpaAoSair() { LimpaHomologacaoBoleto(); }
};

} // namespace

// Run this after the last divergence or key has been written, since those writes read their ids
// from the record.
void LimpaHomologacaoBoleto()
{
    HomologacaoBoleto = THomologacaoBoleto();
}

// Loads the homologation row of a species and account pair. ControlaHomologacaoBoleto passes the
// global record itself, which is cleared first, so that a pair without a row shows as id 0 and
// nothing remains from the previous title.
void CarregaHomologacaoBoleto(THomologacaoBoleto &Registro, double IdEspecieCobranca, double SequencialContaCorrente)
{
    LimpaHomologacaoBoleto();
    Query q(BaseDados);
    // The flag and the version are read as text so that the check can treat an empty value and "0"
    // as separate cases; the date is formatted here for the same text record.
    q.SQL->SetText(QStringLiteral(
        "SELECT id_homologacao_boleto, CAST(homologado AS varchar) AS homologado, chave_boleto,\n"
        "       to_char(data_chave_boleto, 'DD/MM/YYYY HH24:MI:SS') AS data_chave_boleto, usuario_chave_boleto,\n"
        "       CAST(versao_chave_boleto AS varchar) AS versao_chave_boleto, id_especie_cobranca,\n"
        "       sequencial_conta_corrente\n"
        "  FROM kavro_fin.homologacao_boleto\n"
        " WHERE id_especie_cobranca = :ID_ESPECIE_COBRANCA AND sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE"));
    q.ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsFloat(IdEspecieCobranca);
    q.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsFloat(SequencialContaCorrente);
    q.Open();
    if (q.IsEmpty())
        return;
    Registro.Id_homologacao_boleto = Numero(q, "ID_HOMOLOGACAO_BOLETO");
    Registro.Homologado = Texto(q, "HOMOLOGADO");
    Registro.Chave_boleto = Texto(q, "CHAVE_BOLETO");
    Registro.Data_chave_boleto = Texto(q, "DATA_CHAVE_BOLETO");
    Registro.Usuario_chave_boleto = Texto(q, "USUARIO_CHAVE_BOLETO");
    Registro.Versao_chave_boleto = Texto(q, "VERSAO_CHAVE_BOLETO");
    Registro.Id_especie_cobranca = Numero(q, "ID_ESPECIE_COBRANCA");
    Registro.sequencial_conta_corrente = Numero(q, "SEQUENCIAL_CONTA_CORRENTE");
}

// Part of the start of a check: without it, the differences of the previous title would be counted
// against the next one.
void ExcluiDivergenciasHomologacao()
{
    Query q(BaseDados);
    q.SQL->SetText(QStringLiteral("DELETE FROM kavro_fin.divergencia_homologacao_boleto WHERE ") + DaSessaoOuEncerrada);
    q.ExecSQL();
}

// Gives the outcome of the last check, which itself returns nothing. A difference in key length
// counts too, since it is stored as an ordinary row.
bool ExisteDivergenciaHomologacao()
{
    Query q(BaseDados);
    q.SQL->SetText(QStringLiteral("SELECT count(*) FROM kavro_fin.divergencia_homologacao_boleto WHERE ") + DaSessao);
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}

// Needs the global record filled with the pair and the title. The statement does not set sessao,
// so the reads that filter on it rely on the table to supply the value.
void InsereDivergenciaHomologacao(const QString &Campo, const QString &ValorAntigo, const QString &ValorNovo)
{
    Query q(BaseDados);
    q.SQL->SetText(QStringLiteral(
        "INSERT INTO kavro_fin.divergencia_homologacao_boleto\n"
        "       (sequencial_conta_corrente, id_especie_cobranca, sequencial_titulo_receber, campo_alterado,\n"
        "        valor_antigo, valor_novo)\n"
        "VALUES (:SEQUENCIAL_CONTA_CORRENTE, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_TITULO_RECEBER, :CAMPO_ALTERADO,\n"
        "        :VALOR_ANTIGO, :VALOR_NOVO)"));
    q.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsFloat(HomologacaoBoleto.sequencial_conta_corrente);
    q.ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsFloat(HomologacaoBoleto.Id_especie_cobranca);
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(HomologacaoBoleto.Sequencial_titulo_receber);
    q.ParamByName(QStringLiteral("CAMPO_ALTERADO")).SetAsString(Campo);
    q.ParamByName(QStringLiteral("VALOR_ANTIGO")).SetAsString(ValorAntigo);
    q.ParamByName(QStringLiteral("VALOR_NOVO")).SetAsString(ValorNovo);
    q.ExecSQL();
}

// Makes the given key the pair's new reference and adds a history row for the title. The global
// record must be loaded, because it supplies the row to update and the ids for the history.
void GravaChaveHomologacao(const QString &ChaveEmbaralhada)
{
    // Taken once, so that the updated key and its history row carry the same moment and user.
    const DateTime momento = RetornaDataHoraServidor();
    const QString usuario = RetornaUsuario();
    bool versaoNumerica = false;
    const int versao = HomologacaoBoleto.Versao_chave_boleto.toInt(&versaoNumerica);

    // The flag is written as 0 when it was empty, which marks the pair as under homologation; a
    // flag that already has a value is left out of the update.
    Query chave(BaseDados);
    chave.SQL->SetText(
        QStringLiteral("UPDATE kavro_fin.homologacao_boleto\n"
                       "   SET chave_boleto = :CHAVE_BOLETO,%1\n"
                       "       data_chave_boleto = :DATA, usuario_chave_boleto = :USUARIO,\n"
                       "       versao_chave_boleto = :VERSAO\n"
                       " WHERE id_homologacao_boleto = :ID_HOMOLOGACAO_BOLETO")
            .arg(HomologacaoBoleto.Homologado.isEmpty() ? QStringLiteral(" homologado = 0,") : QString()));
    // A key version for which no key is built arrives here as an empty text and is stored as null.
    if (ChaveEmbaralhada.isEmpty())
        chave.ParamByName(QStringLiteral("CHAVE_BOLETO")).SetAsString(QString()).Clear();
    else
        chave.ParamByName(QStringLiteral("CHAVE_BOLETO")).SetAsString(ChaveEmbaralhada);
    chave.ParamByName(QStringLiteral("DATA")).SetAsDateTime(momento);
    chave.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario);
    // A version that is not a whole number is saved as 1, the version whose key this code can
    // build and compare.
    chave.ParamByName(QStringLiteral("VERSAO")).SetAsInteger(versaoNumerica ? versao : 1);
    chave.ParamByName(QStringLiteral("ID_HOMOLOGACAO_BOLETO")).SetAsFloat(HomologacaoBoleto.Id_homologacao_boleto);

    Query historico(BaseDados);
    historico.SQL->SetText(QStringLiteral(
        "INSERT INTO kavro_fin.historico_homologacao\n"
        "       (id_historico_homologacao, sequencial_conta_corrente, id_especie_cobranca, tipo,\n"
        "        sequencial_titulo_receber, usuario, data)\n"
        "VALUES (nextval('kavro_fin.sq_historico_homologacao'), :SEQUENCIAL_CONTA_CORRENTE, :ID_ESPECIE_COBRANCA,\n"
        "        'B', :SEQUENCIAL_TITULO_RECEBER, :USUARIO, :DATA)"));
    historico.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsFloat(HomologacaoBoleto.sequencial_conta_corrente);
    historico.ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsFloat(HomologacaoBoleto.Id_especie_cobranca);
    historico.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(HomologacaoBoleto.Sequencial_titulo_receber);
    historico.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario);
    historico.ParamByName(QStringLiteral("DATA")).SetAsDateTime(momento);

    // Key and history are written together, so a failing history insert does not leave a new
    // reference without its record.
    EmUmaTransacao([&] {
        chave.ExecSQL();
        historico.ExecSQL();
    });
}

namespace {

// A text as the scrambler keeps it: one byte per character, so a character
// beyond Latin-1 comes back as "?". The current key is compared in that form,
// or such a character would differ from its stored self on every check.
QString ComoEmbaralhada(const QString &Texto)
{
    return QString::fromLatin1(Texto.toLatin1());
}

// Stores the differences as one unit, then warns if the key length changed. The box comes after
// the transaction block, so a transaction opened here is not held while the user reads it.
void RegistraDivergencias(const QList<DivergenciaHomologacao> &Divergencias)
{
    EmUmaTransacao([&] {
        for (const DivergenciaHomologacao &d : Divergencias)
            InsereDivergenciaHomologacao(d.Campo, d.ValorAntigo, d.ValorNovo);
    });
    // An entry with position 0 comes alone in its list, so looking at the first one is enough.
    if (!Divergencias.isEmpty() && Divergencias.first().Posicao == 0)
        Dialogs::MessageBox(QStringLiteral("Houve Alteração na quantidade de registro que compõem a chave de homologação!"),
                            QStringLiteral(".:: Erro ::."), MsgDlgType::Warning, mbOK);
}

} // namespace

// Takes two keys already split into values; unlike ValidaChaveHomologacao it neither unscrambles
// nor adjusts characters before comparing.
void ComparaChaveHomologacao(const QStringList &Armazenada, const QStringList &Atual)
{
    RegistraDivergencias(DivergenciasChaveHomologacao(Armazenada, Atual));
}

// Compares the current key with the pair's stored one and records the differences. A stored key
// that is empty or cannot be unscrambled is not skipped: it is shorter than the current key, so it
// ends as a difference in length.
void ValidaChaveHomologacao(const QString &Chave)
{
    QString armazenada;
    if (!HomologacaoBoleto.Chave_boleto.isEmpty()) {
        try {
            armazenada = EmbaralhaTexto(QStringLiteral("D"), HomologacaoBoleto.Chave_boleto, QString());
        } catch (const EConvertError &) {
            // Not a scrambled text at all: compared as a missing key.
            armazenada.clear();
        }
    }
    // The position table describes version 1 keys. Under another version nothing is compared and
    // no divergence is recorded.
    if (HomologacaoBoleto.Versao_chave_boleto != u"1")
        return;
    const QString separador = QStringLiteral("|");
    const QStringList atual = SeparaTexto(Chave, separador);
    // Suppose a value "A–B" was stored as "A?B". The current "A–B" is turned into "A?B" as well
    // and matches, while a change to "C–B" becomes "C?B" and is found.
    QList<DivergenciaHomologacao> divergencias =
        DivergenciasChaveHomologacao(SeparaTexto(armazenada, separador), SeparaTexto(ComoEmbaralhada(Chave), separador));
    // Puts the real text back for the report, so the user reads "C–B" and not "C?B". Both forms
    // split at the same separators, so the indexes agree. The length entry has position 0 and must
    // be skipped, as it would read index -1.
    for (DivergenciaHomologacao &d : divergencias)
        if (d.Posicao > 0)
            d.ValorNovo = atual[d.Posicao - 1];
    RegistraDivergencias(divergencias);
}

// Runs the check for the row the title query stands on. The window's observation, branch post and
// agency texts must be filled for that title beforehand, because they are part of the key. The
// result is left as divergence rows for ExisteDivergenciaHomologacao.
void ControlaHomologacaoBoleto(TF_eDocImpressaoBoleto &Janela)
{
    // Declared first so that the early returns and exceptions below also clear the global record.
    LimpaAoSair limpa;
    const Query &t = *Janela.Q_Impressao_Boleto_Laser;
    if (t.IsEmpty())
        return;
    ExcluiDivergenciasHomologacao();
    LimpaHomologacaoBoleto();

    // The correspondent account, when the title has one, decides which homologation applies;
    // otherwise the default account does.
    const double conta = Nulo(t, "SEQ_CONTA_CORRESPONDENTE") ? Numero(t, "SEQ_CONTA_CORRENTE_DEFAULT")
                                                             : Numero(t, "SEQ_CONTA_CORRESPONDENTE");
    CarregaHomologacaoBoleto(HomologacaoBoleto, Numero(t, "ID_ESPECIE_COBRANCA"), conta);
    // A pair without a homologation row is not under this control: nothing is stored, compared or
    // shown.
    if (HomologacaoBoleto.Id_homologacao_boleto == 0)
        return;
    // Set after the load, because loading clears the whole record.
    HomologacaoBoleto.Sequencial_titulo_receber = Numero(t, "SEQUENCIAL_TITULO_RECEBER");
    // A row that has no version yet is treated as version 1, so its first key can be built now.
    if (HomologacaoBoleto.Versao_chave_boleto.isEmpty() || HomologacaoBoleto.Versao_chave_boleto == u"0")
        HomologacaoBoleto.Versao_chave_boleto = QStringLiteral("1");

    QString chave;
    // For another version, say "2", the key stays empty: a pair under homologation then gets a
    // null key, and an approved one passes without comparison.
    if (HomologacaoBoleto.Versao_chave_boleto == u"1")
        chave = MontaChaveHomologacao(t, *Janela.Q_ParametrosFinanceiro, *Janela.Q_Parametros, Janela.V_ObservacaoBoleto,
                                      Janela.V_PostoAgencia, Janela.V_DadosAgenciaBoleto);

    // While the flag is empty or 0, the key of the current title replaces the stored one, so the
    // last title checked before approval sets the reference. Any other flag value counts as
    // approved.
    if (HomologacaoBoleto.Homologado.isEmpty() || HomologacaoBoleto.Homologado == u"0") {
        GravaChaveHomologacao(chave.isEmpty() ? QString() : EmbaralhaTexto(QStringLiteral("E"), chave, QString()));
        Dialogs::MessageBox(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"), QStringLiteral(".:: Advertência ::."),
                            MsgDlgType::Warning, mbOK);
    } else {
        ValidaChaveHomologacao(chave);
    }
}

// --- The divergence report ---------------------------------------------------------------

namespace {

// Limited to the current session, so the report must run on the same database connection as the
// check. The inner joins drop a divergence whose account, title, company, species, agency or bank
// is not found. The company code is padded to two digits, 7 becoming "(07)", and equal labels keep
// the order in which they were inserted.
const QString ConsultaDivergencias = QStringLiteral(R"SQL(SELECT concat(d.id_especie_cobranca, ' - ', e.descricao) AS especie_cobranca_descricao,
       concat('(', lpad(CAST(emp.codigo_empresa AS varchar), 2, '0'), ')', emp.razao_social) AS razao_social,
       concat(b.codigo_banco, ' - ', b.nome) AS banco_descricao,
       concat(a.codigo_agencia, ' - ', a.nome) AS agencia_descricao,
       concat(cc.numero_conta, '-', cc.digito, ' - ', cc.nome) AS conta_descricao,
       d.campo_alterado, d.valor_antigo, d.valor_novo,
       d.sequencial_conta_corrente, d.id_especie_cobranca, d.sequencial_titulo_receber
  FROM kavro_fin.divergencia_homologacao_boleto d
  JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = d.sequencial_conta_corrente
  JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = d.sequencial_titulo_receber
  JOIN kavro_fis.empresa emp ON emp.codigo_empresa = t.codigo_empresa
  JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = d.id_especie_cobranca
  JOIN kavro_fin.agencia a ON a.codigo_banco = cc.codigo_banco AND a.codigo_agencia = cc.codigo_agencia
  JOIN kavro_fin.banco b ON b.codigo_banco = a.codigo_banco
 WHERE d.sessao = pg_backend_pid()
 ORDER BY d.campo_alterado, d.id_divergencia_homologacao)SQL");

} // namespace

// Builds the layout in code: a header with the pair and its company, one detail row per difference
// and a footer. The user name is left blank here and filled in when the report is shown.
TR_DivergenciaHomologacao::TR_DivergenciaHomologacao(Query &Divergencias) : linhas_(Divergencias)
{
    title = QStringLiteral("Divergências Homologação Boleto");
    QRLabel1->caption = title;
    source = &linhas_;

    // The pair and its company, then the column titles, on every page.
    ColumnHeaderBand1 = addBand(ReportBandType::ColumnHeader, 36, QStringLiteral("ColumnHeaderBand1"));
    const struct {
        const char *Rotulo;
        const char *Campo;
    } cabecalho[] = {{"Empresa:", "RAZAO_SOCIAL"},
                     {"Banco:", "BANCO_DESCRICAO"},
                     {"Agência:", "AGENCIA_DESCRICAO"},
                     {"Conta Corrente:", "CONTA_DESCRICAO"},
                     {"Espécie Cobrança:", "ESPECIE_COBRANCA_DESCRICAO"}};
    // Five rows at steps of 5.5 start at 1, 6.5, 12, 17.5 and 23, so the last ends at 28, just
    // above the column titles at 30. A sixth row would run into them.
    double topo = 1;
    for (const auto &c : cabecalho) {
        ReportLabel *rotulo = ColumnHeaderBand1->addLabel(QString::fromUtf8(c.Rotulo), 0, topo, 32, 5);
        rotulo->font = reportFont(QStringLiteral("Arial"), 9, true);
        ColumnHeaderBand1->addField(QString::fromLatin1(c.Campo), 33, topo, 157, 5)->font =
            reportFont(QStringLiteral("Arial"), 9);
        topo += 5.5;
    }
    // Shared by the column titles and the detail fields, which keeps them aligned. The last column
    // ends at 122.5 + 67.5 = 190, the same right edge as the header values (33 + 157).
    const double colunas[] = {0, 55, 122.5};
    const double larguras[] = {54, 66.5, 67.5};
    const char *titulos[] = {"Campo Alterado", "Valor Antigo", "Valor Novo"};
    for (int i = 0; i < 3; ++i)
        ColumnHeaderBand1->addLabel(QString::fromUtf8(titulos[i]), colunas[i], 30, larguras[i], 5)->font =
            reportFont(QStringLiteral("Arial"), 9, true);
    ReportShape *linha = ColumnHeaderBand1->add<ReportShape>();
    linha->kind = ReportShape::Kind::HorizontalLine;
    linha->setGeometry(0, 35.5, printableWidth(), 0.5);

    DetailBand1 = addBand(ReportBandType::Detail, 5, QStringLiteral("DetailBand1"));
    const char *campos[] = {"CAMPO_ALTERADO", "VALOR_ANTIGO", "VALOR_NOVO"};
    for (int i = 0; i < 3; ++i) {
        ReportField *f = DetailBand1->addField(QString::fromLatin1(campos[i]), colunas[i], 0.5, larguras[i], 4.5);
        f->font = reportFont(QStringLiteral("Arial"), 9);
        // Old and new values can be long texts, so they wrap and the field grows instead of being
        // cut off.
        f->wordWrap = true;
        f->autoStretch = true;
    }

    // Footer: the product, the user, the issue and "page n of m".
    QRLabel4->caption = QStringLiteral("QUORVANE Software");
    QRLabel4->width = pxToMm(150);
    ReportLabel *rotuloUsuario = QRBand4->addLabel(QStringLiteral("Usuário:"), pxToMm(160), pxToMm(6), pxToMm(45), pxToMm(15));
    ppLabelUsuario = QRBand4->addLabel(QString(), pxToMm(205), pxToMm(6), pxToMm(120), pxToMm(15));
    ppLabelUsuario->name = QStringLiteral("ppLabelUsuario");
    // The page number ends at 645 + 28 = 673 pixels, where the page count begins with its " de "
    // prefix, so the two read as one text.
    QRSysData2->setGeometry(pxToMm(645), pxToMm(6), pxToMm(28), pxToMm(15));
    ReportSystemData *paginas = QRBand4->add<ReportSystemData>();
    paginas->kind = ReportSystemData::Kind::PageCount;
    paginas->prefix = QStringLiteral(" de ");
    paginas->setGeometry(pxToMm(673), pxToMm(6), pxToMm(43), pxToMm(15));
    // The casts give the three different item types one common pointer type, which the braced list
    // needs.
    for (ReportTextItem *texto : {static_cast<ReportTextItem *>(rotuloUsuario), static_cast<ReportTextItem *>(ppLabelUsuario),
                                  static_cast<ReportTextItem *>(paginas)})
        texto->font = reportFont(QStringLiteral("Arial"), 8);
}

TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_Rel_DivergenciaHomologacao"));
    Q_DivergenciaHomologacaoBoleto =
        NovaConsulta(this, QStringLiteral("Q_DivergenciaHomologacaoBoleto"), ConsultaDivergencias);
}

// Resets the global pointer only if it refers to this window, so that destroying one instance does
// not disconnect another.
TF_Rel_DivergenciaHomologacao::~TF_Rel_DivergenciaHomologacao()
{
    if (F_Rel_DivergenciaHomologacao == this)
        F_Rel_DivergenciaHomologacao = nullptr;
}

// Shows the divergences of this session. The callback writes the current user into the footer of
// the report being shown, which its constructor leaves empty.
void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao()
{
    VisualizaRelatorioDaConsulta(*Q_DivergenciaHomologacaoBoleto, ppR_DivergenciaHomologacao, this, false,
                                 [](TR_DivergenciaHomologacao &r) { r.ppLabelUsuario->caption = RetornaUsuario(); });
}

// Shows a report in the shared preview window, which is freed as soon as Execute returns. The
// report itself stays with the caller and must live until then.
void EmissaoBoleto::VisualizaRelatorio(Report &Relatorio, QWidget *Dono)
{
    // Frees the preview through a destructor, so that an exception from Execute also releases it
    // and does not leave the global pointer dangling. The null test covers a failure before the
    // window was created.
    struct Libera {
        ~Libera()
        {
            if (F_Preview) {
                F_Preview->Free();
                F_Preview = nullptr;
            }
        }
    } libera;
    F_Preview = Form::CreateForm<TF_Preview>(Dono);
    F_Preview->Execute(&Relatorio);
}
