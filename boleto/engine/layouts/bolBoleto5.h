#pragma once

// The boleto page layouts: report templates on the report engine, filled from
// a title. TBoleto is the general layout; TBoleto104, TBoleto021 and
// TBoletoSemRegistro hold only what differs from it. Positions are the
// layouts' design units (1/96 inch) from the top left of their band.

#include "boleto/engine/bolCobranca.h"
#include "platform/report/Report.h"

#include <QHash>

#include <memory>

// The four regions of a page, from the top: delivery receipt (R1), payer's
// receipt (R2), registration record (R3), compensation part (R4).
enum class TbolRegiao { Entrega, Recibo, Registro, Compensacao };

// A bank's logo box: the picture from the deployment's logo folder, or, when
// there is none, the bank's name set in type inside the box.
class TbolLogoBanco : public ReportImage
{
public:
    QString nomeEmTipo; // drawn when there is no picture
    QFont font;

    void render(const ReportPrintContext &context, const QRectF &rect,
                std::vector<ReportPreparedElement> &out) const override;
};

// The logo of a bank from the folder named by VALTRINO_BOLETO_LOGOS
// ("<code>.png", ".jpg", ".jpeg", ".bmp" or ".svg"); a null picture when the
// folder, the file or a readable picture is missing.
QImage LogoBancoDaPasta(const QString &ACodigoBanco);

// What a layout's template differs in: band heights and the parts it has.
struct TbolDesenhoBoleto {
    double alturaR2 = 367, alturaR3 = 339, alturaR4 = 378;
    double corteR2 = 343;         // top of R2's cut line
    bool rotulosNomeBanco = true; // bank-name labels in the heads
    bool logosGerais = true;      // the general layout's sixteen logos per region
    bool enderecoCedente = true;  // txtEnderecoCedente boxes
    bool cip = true;              // CIP boxes
    bool linhaDigitavelR2 = true; // R2's digitable-line area (general form)
    double deslocamentoR2 = 0;    // R2 rows from the document row down
    QRectF codigoBarras{0, 316, 415, 49};
    // Left edges of the document-number, portfolio and currency columns.
    double colunaNumero = 128, colunaCarteira = 128, colunaEspecie = 179;
};

class TBoleto : public Report
{
public:
    TBoleto();
    ~TBoleto() override;

    // Fills every region from the title (the title's bar code is computed,
    // which sets or clears its ChaveASBACE). Throws on an empty or zero nosso
    // número and on the bank's missing rules; the layout is then half filled.
    void PreencherBoleto(TbolTitulo &ATitulo);

    ReportBand *QRBandComprovanteEntrega = nullptr; // R1, title band
    ReportBand *QRSubDetail1 = nullptr;             // R2
    ReportBand *QRFichaRegistro = nullptr;          // R3, printed after R2
    ReportBand *bandDetalhe = nullptr;              // R4, summary band

    // The layout's printer; empty: the default one.
    QString Impressora;

    // Controls by their names; a name the template lacks is a programming
    // error and throws.
    ReportItem *Controle(const QString &nome) const;
    ReportLabel *Rotulo(const QString &nome) const;
    ReportMemo *Memo(const QString &nome) const;
    bool TemControle(const QString &nome) const { return controles_.contains(nome); }

    // Lines of the payer's-receipt instruction box as printed.
    QStringList LinhasInstrucoes() const;

protected:
    explicit TBoleto(const TbolDesenhoBoleto &desenho);

    // What the special layouts fill their own way.
    virtual void PreencherCabecalho(const TbolTitulo &t, TbolRegiao r);
    virtual QString TextoNossoNumero(TbolTitulo &t) const;
    virtual QStringList LinhasCorrespondente320(const TbolTitulo &t) const;
    virtual QString TituloRelatorio(const TbolTitulo &t) const;
    virtual QString NomeBeneficiario(const TbolTitulo &t, TbolRegiao r) const;
    virtual void PreencherEnderecoCedente(const TbolTitulo &t, TbolRegiao r);
    virtual void PreencherLinhaDigitavelRecibo(TbolTitulo &t);
    virtual void PreencherLegendaInstrucoes(const TbolTitulo &t, TbolRegiao r);
    virtual void PreencherExtras(TbolTitulo &t, TbolRegiao r);
    // The unregistered layout leaves these three boxes blank in R2 to R4.
    virtual bool EspecieAceiteProcessamento() const { return true; }
    // The general layout's rules that its banks alone trigger (bank 329's
    // instructions first, the Itaú unregistered value boxes).
    virtual bool RegrasGerais() const { return true; }

    // Template helpers for the derived layouts.
    ReportLabel *NovoRotulo(ReportBand *band, const QString &nome, const QString &texto, double left,
                            double top, double width, double pontos, bool negrito = false,
                            ReportAlignment alinhamento = ReportAlignment::Left);
    // A logo box over the region's bank-name place.
    TbolLogoBanco *NovoLogo(TbolRegiao r, const QString &nome);
    void NovaLinha(ReportBand *band, double x1, double y1, double x2, double y2);
    ReportBand *Banda(TbolRegiao r) const;
    static QString Sufixo(TbolRegiao r);
    // The bank-name label text of the region ("" where the layout has none).
    QString TextoRotuloNomeBanco(TbolRegiao r) const;
    // Shows the bank's logo of the region: its picture, or its name in type
    // when the region's bank-name label is empty.
    void MostrarLogo(const QString &nome, const TbolTitulo &t, TbolRegiao r);
    void DefinirTexto(const QString &nome, const QString &texto);
    // Head of a layout with one logo per region: the name label kept or
    // emptied, the caption set (an empty one keeps the template's), the code
    // with its digit, the payment place upper-cased.
    void CabecalhoLogoUnico(const TbolTitulo &t, TbolRegiao r, const QString &logo, bool mantemNome,
                            const QString &legenda, bool localFonte8);

    const TbolDesenhoBoleto desenho_;

private:
    void Montar();
    void MontarLogosGerais();
    void MontarEntrega();
    void MontarRegiao(TbolRegiao r);
    void Registrar(ReportItem *item);
    void PreencherEntrega(TbolTitulo &t, const QString &agencia, const QString &nossoNumero);
    void PreencherRegiao(TbolTitulo &t, TbolRegiao r, const QStringList &instrucoes, const QString &agencia,
                         const QString &nossoNumero, const QString &carteira, const QString &especie,
                         const QString &usoBanco, const QString &cip);

    QHash<QString, ReportItem *> controles_;
};

class TBoleto104 : public TBoleto
{
public:
    TBoleto104();

protected:
    void PreencherCabecalho(const TbolTitulo &t, TbolRegiao r) override;
    void PreencherLinhaDigitavelRecibo(TbolTitulo &t) override;
    void PreencherLegendaInstrucoes(const TbolTitulo &t, TbolRegiao r) override;
    bool RegrasGerais() const override { return false; }
};

class TBoleto021 : public TBoleto
{
public:
    TBoleto021();

protected:
    void PreencherCabecalho(const TbolTitulo &t, TbolRegiao r) override;
    QStringList LinhasCorrespondente320(const TbolTitulo &t) const override;
    QString NomeBeneficiario(const TbolTitulo &t, TbolRegiao r) const override;
    void PreencherEnderecoCedente(const TbolTitulo &t, TbolRegiao r) override;
    void PreencherExtras(TbolTitulo &t, TbolRegiao r) override;
    bool RegrasGerais() const override { return false; }
};

class TBoletoSemRegistro : public TBoleto
{
public:
    TBoletoSemRegistro();

protected:
    void PreencherCabecalho(const TbolTitulo &t, TbolRegiao r) override;
    QString TextoNossoNumero(TbolTitulo &t) const override;
    QStringList LinhasCorrespondente320(const TbolTitulo &t) const override;
    QString TituloRelatorio(const TbolTitulo &t) const override;
    QString NomeBeneficiario(const TbolTitulo &t, TbolRegiao r) const override;
    void PreencherEnderecoCedente(const TbolTitulo &t, TbolRegiao r) override;
    void PreencherLinhaDigitavelRecibo(TbolTitulo &) override {}
    void PreencherExtras(TbolTitulo &t, TbolRegiao r) override;
    bool EspecieAceiteProcessamento() const override { return false; }
    bool RegrasGerais() const override { return false; }
};

// The layout for the title's bank: "399" unregistered, "104", "021", or the
// general one.
std::unique_ptr<TBoleto> CriarLayoutBoleto(const TbolTitulo &ATitulo);

// "Tit" + nosso número + document number + the digits of the moment's date and
// time text + ".pdf"; characters a file name cannot hold become "_".
QString NomeArquivoPDF(const TbolTitulo &ATitulo, const DateTime &AMomento);
// Index of the first printer whose upper-cased name holds "PDF"; -1 when none.
int IndiceImpressoraPDF(const QStringList &AImpressoras);

// A title's PDF as GerarPDF makes it, in two steps: the layout filled from
// the title (the file's name taken from the clock, the printed instruction
// lines, and for OrigemGeracao other than "A" the first PDF printer chosen),
// which throws before any file exists when the title makes no boleto; then
// its pages laid out and written. The second step reads only the layout, so
// it may run on another thread.
struct PDFPreenchido {
    std::unique_ptr<TBoleto> layout;
    QString caminho;
    QStringList mensagens;
};
PDFPreenchido PreencherPDF(TbolTitulo &ATitulo, const QString &AOrigemGeracao);
void GravarPaginasPDF(TBoleto &ALayout, const QString &ACaminho);
// The title's layout filled and its pages written at ACaminho, without the
// name, the instruction lines or the printer choice (which the file does not
// carry): the file PreencherPDF and GravarPaginasPDF write, touching nothing
// shared but the title, so a thread of its own may write it.
void GravarPDF(TbolTitulo &ATitulo, const QString &ACaminho);
