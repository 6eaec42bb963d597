/*
 * Holds the shared work of saving an employee or contractor row: the column lists for its
 * statements, the starting values of a new row, the commit after a save, and the small queries,
 * deletions and file fields of its windows. Both kinds of row live in one table, so the
 * contractor's column list is cut out of the employee's. The entity's values come from the open
 * entity window. Helpers that have already told the user about a failure throw Abort, so that no
 * second message follows.
 */
#include "entities/roles/LinhaFuncionario.h"
#include "foundation/forms/U_Erro.h"

#include "entities/roles/DireitosFuncionario.h"
#include "entities/roles/FolhaFuncionario.h"
#include "entities/roles/FuncionarioSQL.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace LinhaFuncionario {

namespace {

// Columns the contractor's statements never write ...
const char *const SemTerceiro[] = {
    "APRENDIZ", "CARTAO_PONTO_AUTOMATICO", "CODBAR_MANUAL_DEV_FISICA", "CODBAR_MANUAL_EXPEDICAO", "CODIGO_OBJETO_CUSTO",
    "CODIGO_RE", "CONTA_CONTABIL", "CONTRIBUICAO_SINDICAL_ADMISSAO", "CONTRIBUI_CONFEDERATIVA", "CONTRIBUI_MENSALIDADE",
    "CONTRIBUI_PREVIDENCIA", "CUSTO_HORA_EXTRA", "CUSTO_HORA_NORMAL", "CUSTO_HORA_TERCEIRO", "DATA_ADMISSAO",
    "DATA_AVISO_PREVIO", "DATA_DEMISSAO", "DATA_FINAL_EXPERIENCIA", "DATA_FINAL_PRORROGACAO", "DATA_INICIO_EXPERIENCIA",
    "DATA_INICIO_PRORROGACAO", "DATA_ULTIMO_EXAME", "DIAS_PRIMEIRO_PERIODO", "DIAS_PRORROGACAO", "ESTAGIARIO",
    "ID_CAGED_ADMISSAO", "ID_CARGO", "ID_HORARIO_TRABALHO", "ID_JORNADA_TRABALHO", "ID_PLANO_SAUDE", "ID_SINDICATO",
    "ID_TIPO_FOLHA", "ID_TIPO_FUNCIONARIO", "LIBERAR_REQUISICAO_BLOQUEADA", "NUMERO_CARTAO", "NUMERO_CHAPEIRA",
    "NUMERO_FOLHA", "NUMERO_REGISTRO", "PERCENTUAL_INSALUBRIDADE", "PERIODICIDADE_EXAME", "PERMITE_AJUSTE_TOLERANCIA",
    "PERMITE_ALTERAR_DADOS_SEGURO", "PERMITE_ALTERAR_KM_NEGOCIADO", "PERMITE_ALTERAR_ROM_INTEGRADO",
    "PERMITE_BLOQUEAR_ENTIDADE", "PERMITE_DESATIVAR_COTA", "PERMITE_DESATIVAR_PISTOLA_AUT", "PERMITE_DESBLOQUEAR_ENTIDADE",
    "PERMITE_DESFAZER_FRETE_GADO", "PERMITE_DIGIT_MANUAL_CRACHA", "PERMITE_ENCERRAR_ROMANEIO_EXP",
    "PERMITE_ENCER_LOTE_ACOMP_ABATE", "PERMITE_ENDERECAMENTO_MANUAL", "PERMITE_GERAR_ROM_TELA_PEDIDO",
    "PERMITE_IMPRESSAO_2_VIA", "PERMITE_INF_QTDE_GANCHOS_ROMAN", "PERMITE_INF_QTDE_PALLET_ROMAN",
    "PERMITE_LIBERAR_CARGA_EXP", "PERMITE_LIBERAR_PRECO_VENDA", "PERMITE_MONTAR_PALLET_MISTO", "PERMITE_PESAGEM_FETO_MANUAL",
    "PERMITE_PREC_FORA_FX_LIBERACAO", "PERMITE_REABRIR_PEDIDO", "PERMITE_REABRIR_REQ_PRODUTO",
    "PERMITE_REORGANIZAR_SEQ_ABATE", "PERM_AJUSTAR_LIMITE_CONGELADO", "POSSUI_ADICIONAL_INSALUBRIDADE",
    "POSSUI_ADICIONAL_PERICULOSIDAD", "RECEBE_CESTA_BASICA", "RECEBE_GRATIFICACAO_FUNCAO", "SALARIO_CONTRATUAL", "USERNAME",
    "UTILIZA_VALE_REFEICAO", "UTILIZA_VALE_TRANSPORTE"};
// ... except these, which its insert writes.
const char *const SoNaInclusaoTerceiro[] = {"PERMITE_ENCERRAR_ROMANEIO_EXP", "PERMITE_INF_QTDE_GANCHOS_ROMAN",
                                            "PERMITE_INF_QTDE_PALLET_ROMAN", "PERMITE_REABRIR_REQ_PRODUTO"};

// Compares the text, not the pointers, since equal literals in two arrays need not share an
// address. The array reference carries N, so a name added to a list needs no count.
template <std::size_t N>
bool consta(const char *const (&lista)[N], const char *coluna)
{
    return std::any_of(std::begin(lista), std::end(lista), [coluna](const char *c) { return std::strcmp(c, coluna) == 0; });
}

} // namespace

const TabelaGravada &TabelaFuncionario()
{
    // Built once, on the first call. The fixed columns come first and one column per right is
    // appended, so a right added to DireitosFuncionario() reaches the employee's statements
    // without a change here.
    static const TabelaGravada tabela = [] {
        TabelaGravada t{"KAVRO_RH.FUNCIONARIO", {"CODIGO_FUNCIONARIO"}, FuncionarioSQL::ColunasFuncionario, "/*PRG #4375*/"};
        for (const DireitoFuncionario &d : DireitosFuncionario())
            t.Colunas.push_back({d.Coluna});
        return t;
    }();
    return tabela;
}

// Filters the employee's columns, so a column added there is written for contractors too unless
// SemTerceiro names it. SALARIO and APRENDIZ are dropped, PERMITE_REABRIR_REQ_PRODUTO stands in
// both lists and stays for the insert only, and another column in neither list passes unchanged.
const TabelaGravada &TabelaTerceiro()
{
    static const TabelaGravada tabela = [] {
        TabelaGravada t{"KAVRO_RH.FUNCIONARIO", {"CODIGO_FUNCIONARIO"}, {}, "/*PRG #4375*/"};
        // Taken by value: SoInclusao is set on the copy, and the employee's shared table must keep
        // its own setting.
        for (ColunaGravada c : TabelaFuncionario().Colunas) {
            if (std::strcmp(c.Coluna, "SALARIO") == 0)
                continue;
            if (consta(SemTerceiro, c.Coluna)) {
                if (!consta(SoNaInclusaoTerceiro, c.Coluna))
                    continue;
                c.SoInclusao = true;
            }
            t.Colunas.push_back(c);
        }
        return t;
    }();
    return tabela;
}

// Fills the row but does not post it. The fixed values are assigned after the rights' and payroll
// defaults, so they win where both set the same column.
Variant NovaLinha(DataSet &Linha, const Query &Entidade, const QString &Tipo, bool CopiaRG)
{
    auto daEntidade = [&Entidade](const char *coluna) { return Entidade.FieldByName(QLatin1String(coluna)).Value(); };
    auto campo = [&Linha](const char *coluna) -> Field & { return Linha.FieldByName(QLatin1String(coluna)); };
    const Variant idEntidade = daEntidade("ID_ENTIDADE");
    campo("ID_ENTIDADE").SetValue(idEntidade);
    campo("SITUACAO").SetAsString(QStringLiteral("A"));
    campo("TIPO").SetAsString(Tipo);
    AplicaDireitosNovaLinha(Linha);
    FolhaFuncionario::AplicaPadroes(Linha);
    campo("SEXO").SetAsString(QStringLiteral("F"));
    campo("CASADO_BRASILEIRO").SetAsInteger(0);
    campo("DEFICIENTE_FISICO").SetAsInteger(0);
    campo("TIPO_DEFICIENCIA").Clear();
    // First the row's column, then the entity's: only the phone and the birth date are named
    // differently.
    const std::pair<const char *, const char *> copias[] = {
        {"CEP", "CEP"},       {"ENDERECO", "ENDERECO"}, {"NUMERO", "NUMERO"}, {"BAIRRO", "BAIRRO"},
        {"CIDADE", "CIDADE"}, {"UF", "UF"},             {"E_MAIL", "E_MAIL"}, {"FONE_ENTIDADE", "FONE"},
        {"NASCIMENTO_ENTIDADE", "DATA_NASCIMENTO"}};
    for (const auto &[c, coluna] : copias)
        campo(c).SetValue(daEntidade(coluna));
    if (CopiaRG)
        campo("RG_INSCRICAO").SetValue(daEntidade("NUMERO_RG"));

    // The person's first row takes the entity's id as its code.
    Query linhas(QStringLiteral("Data_Base"));
    linhas.SQL.SetText(QString::fromUtf8(FuncionarioSQL::LinhasDaEntidade));
    linhas.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(idEntidade);
    linhas.Open();
    const bool temLinhas = linhas.FieldByName(QStringLiteral("QTDE")).AsInteger() > 0;
    // A sequence value is drawn only when needed: entity 500 without rows gives code 500, and with
    // one row already stored it gives the next sequence value.
    const Variant codigo =
        temLinhas ? Variant(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_ENTIDADE")))) : idEntidade;
    campo("CODIGO_FUNCIONARIO").SetValue(codigo);
    return codigo;
}

// Success and failure both leave a transaction open, so the window can go on working after either.
void ConfirmaGravacao(Database &Banco, DataSet &Linha)
{
    try {
        // Without an open transaction there is nothing to commit and only the new one is started.
        if (Banco.InTransaction())
            Banco.Commit();
    } catch (const std::exception &e) {
        if (Banco.InTransaction())
            Banco.Rollback();
        // Started before the message and the Abort, so that the user corrects the row with a
        // transaction already open.
        Banco.StartTransaction();
        // Only a posted row is put back in edit: one still being edited stays as it is, and an
        // empty set has no row to edit.
        if (Linha.State() == DataSetState::Browse && !Linha.IsEmpty())
            Linha.Edit();
        Dialogs::MessageDlg(QStringLiteral("Erro durante a gravação dos dados.\r") + TraduzErro(e).Texto, MsgDlgType::Error,
                            mbOK);
        // Abort replaces the database error, which has just been shown.
        throw Abort();
    }
    Banco.StartTransaction();
}

Database &Banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

Consulta::Consulta(const char *Sql) : Query(QStringLiteral("Data_Base"))
{
    SQL.SetText(QString::fromUtf8(Sql));
}

const Query &Entidade()
{
    if (!F_Entidade2_Detalhe)
        throw Exception(QStringLiteral("A janela da entidade não está aberta."));
    // The reference is to the window's own query and holds only while that window exists.
    return *F_Entidade2_Detalhe->qryEntidade;
}

Variant DaEntidade(const char *Coluna)
{
    return Entidade().FieldByName(QLatin1String(Coluna)).Value();
}

bool Editando(const DataSet &Linha)
{
    return Linha.State() == DataSetState::Edit || Linha.State() == DataSetState::Insert;
}

bool PisValido(const QString &Pis)
{
    // Blanks alone count as empty, and an empty number passes as valid.
    if (Pis.trimmed().isEmpty())
        return true;
    Consulta q(FuncionarioSQL::ValidaPis);
    q.ParamByName(QStringLiteral("PIS")).SetAsString(Pis.trimmed());
    q.Open();
    return q.FieldByName(QStringLiteral("VALIDO")).AsInteger() != 0;
}

bool SeguradoraDesconhecida(const Variant &Seguradora)
{
    // Looks the key up by itself, so a null result means that no such row exists. A null insurer
    // is answered first with false: none chosen is not an unknown one.
    return !Seguradora.isNull() && RetornaValorCampo(QStringLiteral("KAVRO_FIS.SEGURADORA"), QStringLiteral("ID_SEGURADORA"),
                                                     QStringLiteral("ID_SEGURADORA"), QString(), Seguradora)
                                       .isNull();
}

void GravaComMensagem(const std::function<void()> &Grava)
{
    try {
        Grava();
    } catch (const Abort &) {
        // Must come before the general handler: an Abort, such as the one ConfirmaGravacao throws,
        // passes on without a second message.
        throw;
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Erro durante a gravação dos dados.\r") + TraduzErro(e).Texto, MsgDlgType::Error,
                            mbOK);
        throw Abort();
    }
}

DBGrid *Grade(TabSheet *Aba, const QString &Nome, Query *Lista)
{
    auto *g = new DBGrid(Aba, Nome, Lista);
    g->SetReadOnly(true);
    Aba->AddRow(g);
    return g;
}

void ExcluiDaLista(const QWidget *Botao, DataSet &Lista, int CodigoFuncionario, const char *Sql, const char *Nome,
                   const char *Chave, const std::function<void()> &Reabre)
{
    if (!Botao->isEnabled() || Lista.IsEmpty())
        return;
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir esta linha (%1)?")
                                .arg(Lista.FieldByName(QLatin1String(Nome)).AsString().trimmed()),
                            QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    try {
        Consulta exclui(Sql);
        exclui.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario);
        exclui.ParamByName(QLatin1String(Chave)).SetValue(Lista.FieldByName(QLatin1String(Chave)).Value());
        // Lives inside the try block, so a failed delete is undone before the handler below reads
        // the list again.
        ScopedSavepoint ponto(Banco(), QStringLiteral("exclui_linha"));
        exclui.ExecSQL();
        ponto.Release();
    } catch (...) {
        Reabre();
        throw;
    }
    Reabre();
}

void AbreArquivoGuardado(const QString &NomeGuardado, const QByteArray &Conteudo, QWidget *Janela)
{
    // The stored name comes from whoever added the file: only its base name
    // is used, in the private folder, and a program is never started.
    const QString caminho = GravaArquivoPrivado(NomeGuardado, Conteudo);
    if (!AbreArquivo(caminho, Janela))
        Dialogs::MessageDlg(QStringLiteral("O arquivo \"%1\" não é um documento e não será aberto.").arg(QFileInfo(caminho).fileName()),
                            MsgDlgType::Warning, mbOK);
}

bool EscolheFoto(int CodigoFuncionario)
{
    if (CodigoFuncionario == 0)
        return false; // no stored row to hold the photo yet
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Foto"),
                                                  QStringLiteral("Bitmaps (*.bmp)|*.bmp|Jpg (*.jpg)|*.jpg|(*.*)|*.*"));
    if (arquivo.isEmpty())
        return false;
    const QString nome = QFileInfo(arquivo).fileName();
    // The extension counts: 26 characters plus ".jpg" are just accepted, 27 are refused.
    if (nome.size() > 30) {
        Dialogs::MessageDlg(QStringLiteral("O nome do arquivo não pode ter mais que trinta caracteres!"), MsgDlgType::Information,
                            mbOK);
        throw Abort();
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(arquivo));
    // Contents and name go in one statement, as CarregaFoto picks the picture format from the
    // stored name.
    Consulta grava(FuncionarioSQL::GravaFoto);
    grava.ParamByName(QStringLiteral("FOTO")).SetAsBlob(f.readAll());
    grava.ParamByName(QStringLiteral("NOME_ARQUIVO_FOTO")).SetAsString(nome);
    grava.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario);
    grava.ExecSQL();
    return true;
}

void CarregaFoto(int CodigoFuncionario, DBImage *Imagem)
{
    if (CodigoFuncionario == 0)
        return;
    Consulta q(FuncionarioSQL::LeFoto);
    q.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario);
    q.Open();
    // The control is not touched when there is no row or no photo.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("FOTO")).IsNull())
        return;
    // After the upper-casing "foto.bmp" is read as a bitmap; a name without BMP in it, such as
    // "foto.jpg", is read as JPEG.
    const bool bitmap = q.FieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).AsString().toUpper().contains(QLatin1String("BMP"));
    Imagem->LoadFromBytes(q.FieldByName(QStringLiteral("FOTO")).AsBytes(), bitmap ? "BMP" : "JPEG");
}

void EscolheAssinatura(DataSet &Linha, int CodigoFuncionario)
{
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Assinatura"), QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    if (arquivo.isEmpty())
        return;
    // The dialog's filter does not bind a typed name, so the extension is tested again; a refusal
    // leaves the row alone.
    const QString extensao = QFileInfo(arquivo).suffix();
    if (extensao != QLatin1String("bmp") && extensao != QLatin1String("BMP")) {
        Dialogs::MessageDlg(QStringLiteral(" Arquivo Bitmap(bmp) inválido! "), MsgDlgType::Error, mbOK);
        return;
    }
    // A field can be set only in edit or insert state, and a row already in one of them is not put
    // in edit again.
    if (!Editando(Linha))
        Linha.Edit();
    CarregaImagemCampo(&Linha, QStringLiteral("ASSINATURA"), arquivo);
    Consulta grava(FuncionarioSQL::GravaAssinatura);
    // Taken back from the field, so that the row on screen and the stored column hold the same
    // bytes.
    grava.ParamByName(QStringLiteral("ASSINATURA")).SetAsBlob(Linha.FieldByName(QStringLiteral("ASSINATURA")).AsBytes());
    grava.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario);
    grava.ExecSQL();
}

} // namespace LinhaFuncionario
