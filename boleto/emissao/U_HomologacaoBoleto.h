#pragma once

// Boleto homologation control: an integrity check over the boleto
// configuration of a collection account and species.
//
// A pair (account, species) is approved outside this system as a row of
// KAVRO_FIN.HOMOLOGACAO_BOLETO. While the pair is under homologation
// (homologado null or 0) every boleto issued captures the 58 configuration
// values that shape it as a key, stores it scrambled (the scrambler's
// deployment key) with a history row, and warns that the account is under
// homologation. Once approved, every issue rebuilds the key and compares it
// value by value with the stored one; each changed value is a divergence row
// of KAVRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO, which the batch boleto window
// reads to refuse the boleto and the divergence report shows.
//
// Divergence rows belong to the database session that checked (its server
// process) and carry the title: a check empties and reads only its own
// session's rows, so clerks checking at once keep their own findings.

#include "foundation/forms/U_Global_Form.h"
#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class Query;
class TF_eDocImpressaoBoleto;

// --- The key -------------------------------------------------------------------------

// One position of the key (layout version 1): where its value comes from and
// the label a divergence of that position records. Origem names a column of
// the title row, or one of the window's values written in angle brackets.
struct CampoChaveHomologacao {
    const char *Origem;
    const char *Rotulo; // UTF-8
};
inline constexpr int PosicoesChaveHomologacao = 58;
extern const std::array<CampoChaveHomologacao, PosicoesChaveHomologacao> CamposChaveHomologacao;

// The label of the count divergence: the stored and the current key do not
// have the same number of values.
extern const QString RotuloQuantidadeChaveHomologacao;

// What the key is built from.
struct EntradaChaveHomologacao {
    // The text of a column of the batch window's current title row (empty for null).
    std::function<QString(const QString &Coluna)> Titulo;
    QString ImprimeComprovanteEntrega; // of the company's financial parameters
    QString ObservacaoBoleto;          // the bank's or account's observation, as written
    QString PostoAgencia;
    QString DadosAgenciaBoleto;        // six values joined by "|"
    QString DescontoAbatimentoBoleto;  // of the company's sales parameters
};

// The key text: the 58 values joined by "|" (no separator at either end).
QString MontaChaveHomologacao(const EntradaChaveHomologacao &Entrada);
// The same from the title row, the financial and the sales parameters and the
// window's three values.
QString MontaChaveHomologacao(const Query &Titulo, const Query &ParametrosFinanceiro, const Query &Parametros,
                              const QString &ObservacaoBoleto, const QString &PostoAgencia,
                              const QString &DadosAgenciaBoleto);

struct DivergenciaHomologacao {
    int Posicao = 0; // 1 to 58; 0 for the count divergence
    QString Campo;
    QString ValorAntigo;
    QString ValorNovo;
    bool operator==(const DivergenciaHomologacao &) const = default;
};

// The divergences of the current values against the stored ones: one count
// divergence when the lists differ in length (the highest index of each, the
// count minus 1, so an empty list gives "-1"); otherwise one per position
// whose text differs, with its label.
QList<DivergenciaHomologacao> DivergenciasChaveHomologacao(const QStringList &Armazenada, const QStringList &Atual);

// --- The check on the database ------------------------------------------------------------

// The homologation row of the pair under check, held for one check.
struct THomologacaoBoleto {
    double Id_homologacao_boleto = 0;
    QString Homologado; // the column's text, empty when null
    QString Chave_boleto;
    QString Data_chave_boleto;
    QString Usuario_chave_boleto;
    QString Versao_chave_boleto;
    QString Descricao_conta;
    double Sequencial_titulo_receber = 0;
    double Id_especie_cobranca = 0;
    double sequencial_conta_corrente = 0;
};

// The record of the check in progress (cleared at its end, also on error).
extern THomologacaoBoleto HomologacaoBoleto;

// The check of the batch window's current title (see the file comment). The
// account is the title's correspondent account when it has one, else its
// account; without a homologation row nothing is checked. Database errors
// propagate; the record is cleared on the way out.
void ControlaHomologacaoBoleto(TF_eDocImpressaoBoleto &Janela);

// True when the latest check of this session recorded a divergence.
bool ExisteDivergenciaHomologacao();

// Fills Registro with the pair's row; without a row Registro stays as it was.
void CarregaHomologacaoBoleto(THomologacaoBoleto &Registro, double IdEspecieCobranca, double SequencialContaCorrente);
void LimpaHomologacaoBoleto();
// Deletes this session's divergence rows (and those of sessions that ended).
void ExcluiDivergenciasHomologacao();
// Writes the scrambled key (empty: none) over the record's row, with the
// server's date and time, the user and the version, and adds the history row
// of the record's title; both or neither.
void GravaChaveHomologacao(const QString &ChaveEmbaralhada);
// Compares the stored key with the plain current key text. A stored key that
// cannot be restored compares as an empty one (one count divergence).
void ValidaChaveHomologacao(const QString &Chave);
// Records the divergences of the current against the stored values; a count
// divergence is also told to the user.
void ComparaChaveHomologacao(const QStringList &Armazenada, const QStringList &Atual);
void InsereDivergenciaHomologacao(const QString &Campo, const QString &ValorAntigo, const QString &ValorNovo);

// --- The divergence report ---------------------------------------------------------------

// The report "Divergências Homologação Boleto": the account, species, bank,
// agency and company of the first row in the header, one line per changed
// value.
class TR_DivergenciaHomologacao : public TF_Relatorio_Default
{
public:
    explicit TR_DivergenciaHomologacao(Query &Divergencias);

    ReportBand *ColumnHeaderBand1;
    ReportBand *DetailBand1;
    ReportLabel *ppLabelUsuario; // the database user, in the footer

private:
    DataSetRowSource linhas_;
};

// The window that carries the report; never shown itself. Its callers create
// it, call Pr_ImprimeDivergenciaHomologacao and free it.
class TF_Rel_DivergenciaHomologacao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Rel_DivergenciaHomologacao(QWidget *Owner = nullptr);
    ~TF_Rel_DivergenciaHomologacao() override;

    Query *Q_DivergenciaHomologacaoBoleto;
    // While the preview is up: the report shown.
    TR_DivergenciaHomologacao *ppR_DivergenciaHomologacao = nullptr;

    // This session's divergences, previewed modally in a TF_Preview; the
    // preview is released and the query closed also when the preview fails.
    void Pr_ImprimeDivergenciaHomologacao();
};

extern TF_Rel_DivergenciaHomologacao *F_Rel_DivergenciaHomologacao;
