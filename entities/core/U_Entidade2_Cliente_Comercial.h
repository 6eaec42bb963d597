#pragma once

// "Informações Comerciais" of the customer window: the customer type, size,
// service type, store area, staff, level, tray sales ("Bandejado"), sales
// public and the sales channel derived from type and service type. Each
// coded field is a look-up field (code, "..." with F3, the description
// beside it, the code checked when the edit is left). A service type fills
// area, staff, level and "Bandejado" from its first item; a customer type
// that imposes its standard price table replaces the customer's price tables
// when the type changes.

#include "entities/core/U_Entidade2_Cliente.h"

// A look-up field of the tab: the edit, the button, the columns of the
// customer row, the table it names and the warning for an unknown code.
struct MembroComercial {
    const char *Edit;
    const char *Botao;
    const char *Rotulo;
    const char *Coluna;          // the code (an id of the table)
    const char *ColunaDescricao; // the description in the customer row
    const char *Tabela;
    const char *CampoDescricao;
    const char *Aviso;           // an unknown code
    bool DoAtendimento;          // needs a service type and is one of its items
    bool RestritoAoAtendimento;  // offered and accepted only among the items
    bool LimpaCodigo;            // 0 or empty also clears the code
};
const std::vector<MembroComercial> &MembrosComerciais();

class InformacoesComerciaisCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit InformacoesComerciaisCliente(TF_Entidade2_Cliente &Janela);

    DBEdit *edtTipoCliente;
    SpeedButton *btnTipoCliente;
    DBEdit *edtTipoAtendimento;
    SpeedButton *btnTipoAtendimento;
    DBRadioGroup *rgBandejado;
    DBEdit *edtCanalVendas;
    // The code edit of a column of the tab.
    DBEdit *EditDaColuna(const QString &Coluna) const;
    SpeedButton *BotaoDaColuna(const QString &Coluna) const;

    void edtTipoClienteExit(QObject *Sender);
    void edtTipoAtendimentoExit(QObject *Sender);
    // Size, area, staff, public and level.
    void SaiDoMembro(const MembroComercial &Membro);
    void PesquisaMembro(const QString &Coluna);
    // The channel of the customer type for the service type (or the type's own).
    void BuscaCanalVendas();
    // The customer's price tables become its type's (stored customer first).
    void AtualizaTabelaPrecoTipoCliente();

    void Abre() override;

private:
    Field &campo(const char *Coluna) const;
    // The values when the row was shown, then the last ones handled.
    double vCodigoTipoClienteOld = 0;
    double vIdTipoAtendimentoOld = 0;
    Variant V_SequencialTipoCliente_OLD;
};
