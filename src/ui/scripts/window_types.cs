// The types the window scripts compile once at their start (Add-Type in common.ps1): the two native calls,
// and the form that tells screen readers about the rows and buttons the windows draw instead of using controls.
// Windows PowerShell compiles this with the .NET Framework's C# 5 compiler: no expression-bodied members, no
// string interpolation, no null-conditional operators.
//
// The script hands the form the drawn parts (role, name, description, bounds in client coordinates, the part it
// lies in, selected and focused); a focus event names a part by an object id of its own, its index plus one,
// which the form answers with that part. A part may stand for a real control, which speaks for itself.
using System;
using System.Collections.Generic;
using System.Drawing;
using System.Runtime.InteropServices;
using System.Windows.Forms;

namespace TB
{
    public static class Native
    {
        [DllImport("user32.dll")]
        public static extern bool SetProcessDPIAware();

        [DllImport("dwmapi.dll")]
        public static extern int DwmSetWindowAttribute(IntPtr hwnd, int attr, ref int value, int size);
    }

    public class DrawnPart
    {
        public string Name;
        public string Description;
        public AccessibleRole Role;
        public Rectangle Bounds;
        public int Parent = -1;
        public bool Selected;
        public bool Focused;
        public Control Control;
    }

    public class AccessibleForm : Form
    {
        private readonly List<DrawnPart> parts = new List<DrawnPart>();
        private string announced = "";

        public void ClearParts() { parts.Clear(); }

        public int AddPart(string name, string description, AccessibleRole role, Rectangle bounds, int parent, bool selected, bool focused)
        {
            DrawnPart part = new DrawnPart();
            part.Name = name;
            part.Description = description;
            part.Role = role;
            part.Bounds = bounds;
            part.Parent = parent;
            part.Selected = selected;
            part.Focused = focused;
            parts.Add(part);
            return parts.Count - 1;
        }

        public int AddControlPart(Control control, bool focused)
        {
            DrawnPart part = new DrawnPart();
            part.Control = control;
            part.Focused = focused;
            parts.Add(part);
            return parts.Count - 1;
        }

        // Tells screen readers about the focused part when it is another one, or shows something else, than the
        // last time, or always when asked (the window was activated again). A real control announces itself.
        public void EndParts(bool always)
        {
            int focused = FocusedPart();
            string key = "";
            if (focused >= 0) key = focused + "\n" + parts[focused].Name + "\n" + parts[focused].Description;
            if (!always && key == announced) return;
            announced = key;
            if (focused < 0 || parts[focused].Control != null || !IsHandleCreated) return;
            AccessibilityNotifyClients(AccessibleEvents.Focus, focused + 1, -1);
        }

        internal int PartCount { get { return parts.Count; } }

        internal DrawnPart PartAt(int index)
        {
            if (index < 0 || index >= parts.Count) return null;
            return parts[index];
        }

        internal int FocusedPart()
        {
            for (int i = 0; i < parts.Count; i++)
                if (parts[i].Focused) return i;
            return -1;
        }

        internal List<int> ChildrenOf(int parent)
        {
            List<int> children = new List<int>();
            for (int i = 0; i < parts.Count; i++)
                if (parts[i].Parent == parent) children.Add(i);
            return children;
        }

        // The innermost part under a point of the client area, or -1.
        internal int PartAtPoint(Point client, int parent)
        {
            foreach (int i in ChildrenOf(parent))
            {
                if (!parts[i].Bounds.Contains(client)) continue;
                int inner = PartAtPoint(client, i);
                return inner >= 0 ? inner : i;
            }
            return -1;
        }

        internal AccessibleObject ObjectOf(int index)
        {
            DrawnPart part = PartAt(index);
            if (part == null) return null;
            if (part.Control != null) return part.Control.AccessibilityObject;
            return new DrawnPartObject(this, index);
        }

        protected override AccessibleObject CreateAccessibilityInstance()
        {
            return new AccessibleFormObject(this);
        }

        protected override AccessibleObject GetAccessibilityObjectById(int objectId)
        {
            AccessibleObject part = ObjectOf(objectId - 1);
            if (part != null) return part;
            return base.GetAccessibilityObjectById(objectId);
        }
    }

    // The window's client area: its children are the top-level parts; without parts it keeps the usual answers.
    public class AccessibleFormObject : Control.ControlAccessibleObject
    {
        private readonly AccessibleForm form;

        public AccessibleFormObject(AccessibleForm form) : base(form) { this.form = form; }

        public override int GetChildCount()
        {
            if (form.PartCount == 0) return base.GetChildCount();
            return form.ChildrenOf(-1).Count;
        }

        public override AccessibleObject GetChild(int index)
        {
            if (form.PartCount == 0) return base.GetChild(index);
            List<int> children = form.ChildrenOf(-1);
            if (index < 0 || index >= children.Count) return null;
            return form.ObjectOf(children[index]);
        }

        public override AccessibleObject GetFocused()
        {
            int focused = form.FocusedPart();
            if (focused < 0 || !form.ContainsFocus) return base.GetFocused();
            return form.ObjectOf(focused);
        }

        public override AccessibleObject HitTest(int x, int y)
        {
            int hit = form.PartAtPoint(form.PointToClient(new Point(x, y)), -1);
            if (hit < 0) return base.HitTest(x, y);
            return form.ObjectOf(hit);
        }
    }

    // One drawn part. It reads the form's current parts on every question, so it never tells stale text; a part
    // that no longer exists answers as empty.
    public class DrawnPartObject : AccessibleObject
    {
        private readonly AccessibleForm form;
        private readonly int index;

        public DrawnPartObject(AccessibleForm form, int index)
        {
            this.form = form;
            this.index = index;
        }

        private DrawnPart Part
        {
            get
            {
                DrawnPart part = form.PartAt(index);
                if (part == null) return new DrawnPart();
                return part;
            }
        }

        public override string Name { get { return Part.Name; } }
        public override string Description { get { return Part.Description; } }
        public override AccessibleRole Role { get { return Part.Role; } }
        public override Rectangle Bounds { get { return form.RectangleToScreen(Part.Bounds); } }

        public override AccessibleStates State
        {
            get
            {
                DrawnPart part = Part;
                AccessibleStates states = AccessibleStates.None;
                if (part.Role == AccessibleRole.ListItem || part.Role == AccessibleRole.PushButton) states |= AccessibleStates.Focusable;
                if (part.Role == AccessibleRole.ListItem) states |= AccessibleStates.Selectable;
                if (part.Selected) states |= AccessibleStates.Selected;
                if (part.Focused && form.ContainsFocus) states |= AccessibleStates.Focused;
                if (part.Bounds.Width <= 0 || part.Bounds.Height <= 0) states |= AccessibleStates.Invisible | AccessibleStates.Offscreen;
                return states;
            }
        }

        public override AccessibleObject Parent
        {
            get
            {
                int parent = Part.Parent;
                if (parent < 0) return form.AccessibilityObject;
                return form.ObjectOf(parent);
            }
        }

        public override int GetChildCount() { return form.ChildrenOf(index).Count; }

        public override AccessibleObject GetChild(int childIndex)
        {
            List<int> children = form.ChildrenOf(index);
            if (childIndex < 0 || childIndex >= children.Count) return null;
            return form.ObjectOf(children[childIndex]);
        }
    }
}
